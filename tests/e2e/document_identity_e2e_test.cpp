// Answers reach exactly the document that asked, and the local content hosts are taken in both
// their forms: through the real start-up path in headless Chromium.

#include "shell_fixture.h"

namespace orvanta::e2e {
namespace {

using namespace std::chrono_literals;

using DocumentIdentity = ShellFixture;

// localhost and 127.0.0.1 are different sites: the browser gives the new document another
// renderer process, whose script contexts may carry the same numbers as the old one's.
std::string other_site(const std::string& origin) {
  return "http://localhost:" + origin.substr(origin.rfind(':') + 1);
}

// The times are what make this work: the page is replaced 200 ms after the quick answer, the slow
// answers fall due at about 1500 ms, and the new document reports 3000 ms after its load, well
// after they have had their chance to arrive.
TEST_F(DocumentIdentity, ALateAnswerNeverRunsInTheDocumentThatReplacedTheOneThatAsked) {
  // The request channel is refused by the page's policy, so answers come back as scripts that the
  // shell evaluates in the document.
  serve_page("/asking.html", probe_helpers(origin()) + R"(
addEventListener("load", async () => {
  const quick = await settle(core().invoke("harness_later", { ms: 10, value: "quick" }));
  // Several slow calls, so that whichever script context the next document gets, one of them
  // would have named it.
  for (let i = 0; i < 4; i++) core().invoke("harness_later", { ms: 1500, value: "late " + i });
  fetch(")" + origin() + R"(/demo/checkin", { method: "POST", mode: "no-cors",
                                              body: JSON.stringify({ page: "asking", quick }) });
  setTimeout(() => location.replace(")" + other_site(origin()) + R"(/replacing.html"), 200);
});)", "connect-src 'self'");
  // The hook on console.warn is set while the document is still being parsed, before load, so
  // early warnings are kept too. Each one is passed on to the real console.
  serve_page("/replacing.html", probe_helpers(origin()) + R"(
const seen = [];
// An answer that reached this document would run its callback table: unknown ids are warned of.
const warn = console.warn;
console.warn = (...parts) => { seen.push(parts.join(" ")); warn.apply(console, parts); };
const internals = window.__ORVANTA_INTERNALS__;
addEventListener("load", () => setTimeout(() => report({ page: "replacing", seen }), 3000));)");
  auto program = launch({{"windows", {{{"url", origin() + "/asking.html"}}}}});
  const auto asking = next_checkin();
  ASSERT_TRUE(asking) << program->error_output();
  // This shows that answers do arrive by the script route under this policy. Without it, an empty
  // list from the second document could just mean that no answers were delivered at all.
  EXPECT_EQ((*asking)["quick"], nlohmann::json({{"ok", "quick"}}));
  const auto replacing = next_checkin();
  // ASSERT ends the test here if no report came, before the optional is read; the program's error
  // output then explains the failure.
  ASSERT_TRUE(replacing) << program->error_output();
  EXPECT_EQ((*replacing)["page"], "replacing");
  EXPECT_EQ((*replacing)["seen"], nlohmann::json::array());
  program->signal(SIGTERM);
  EXPECT_EQ(program->wait(20s), 0) << program->error_output();
}

// Messages between the frames fix the order: the child says it is ready, the parent queues data
// and passes on its id, the child tries to fetch, and only after the child's outcome is back does
// the parent fetch, twice.
TEST_F(DocumentIdentity, QueuedDataIsFetchedOnlyByTheDocumentItWasMadeFor) {
  // The child frame is of another site; it learns its parent's data id and asks for it first.
  serve_page("/child.html", R"(
addEventListener("message", async (event) => {
  const fetched = await window.__ORVANTA__.core.invoke("plugin:__CHANNEL__|fetch", null,
      { headers: { "Orvanta-Channel-Id": String(event.data) } }).then((v) => ({ ok: v }), (e) => ({ error: String(e) }));
  parent.postMessage(fetched, "*");
});
parent.postMessage("ready", "*");)");
  // One listener serves both messages from the child: the string "ready" starts the exchange,
  // anything else is taken as the child's outcome. It is registered before the frame is added at
  // load, so "ready" cannot be missed.
  serve_page("/parent.html", probe_helpers(origin()) + R"(
const results = {};
addEventListener("message", async (event) => {
  if (event.data === "ready") {
    results.id = (await settle(core().invoke("harness_queue"))).ok;
    document.querySelector("iframe").contentWindow.postMessage(results.id, "*");
    return;
  }
  results.child = event.data;
  results.parent = await settle(core().invoke("plugin:__CHANNEL__|fetch", null,
      { headers: { "Orvanta-Channel-Id": String(results.id) } }));
  results.again = await settle(core().invoke("plugin:__CHANNEL__|fetch", null,
      { headers: { "Orvanta-Channel-Id": String(results.id) } }));
  await report(results);
});
addEventListener("load", () => {
  const frame = document.createElement("iframe");
  frame.src = ")" + other_site(origin()) + R"(/child.html";
  document.body.append(frame);
});)");
  auto program = launch({{"windows", {{{"url", origin() + "/parent.html"}}}}});
  const auto results = next_checkin();
  ASSERT_TRUE(results) << program->error_output();
  EXPECT_TRUE((*results)["id"].is_number()) << *results;
  // The child has the right id and still gets the answer for data that does not exist. Its attempt
  // must not use the data up either, since the parent's fetch afterwards has to succeed.
  EXPECT_EQ((*results)["child"], nlohmann::json({{"error", "data not found"}}));
  EXPECT_EQ((*results)["parent"], nlohmann::json({{"ok", "queued for its page"}}));
  // A fetch takes the data out, so the same id gives nothing the second time, even to its own
  // document.
  EXPECT_EQ((*results)["again"], nlohmann::json({{"error", "data not found"}}));
  program->signal(SIGTERM);
  EXPECT_EQ(program->wait(20s), 0) << program->error_output();
}

TEST_F(DocumentIdentity, TheLocalContentHostsAnswerInTheirHttpsFormToo) {
  // The hostname test keeps other documents from reporting. Each path is fetched in both schemes,
  // and the entry holds the status and type of the https answer and whether its body equals the
  // http one.
  const std::string script = probe_helpers(origin()) + R"(
if (location.hostname === "orvanta.localhost") addEventListener("load", async () => {
  const results = {};
  for (const path of ["/main.js", "/styles.css", "/assets/orvanta.svg"]) {
    const plain = await fetch("http://orvanta.localhost" + path);
    const secure = await fetch("https://orvanta.localhost" + path);
    results[path] = [secure.status, secure.headers.get("Content-Type"),
                     (await secure.text()) === (await plain.text())];
  }
  await report(results);
});)";
  auto program = launch_start_page(script);
  const auto results = next_checkin();
  ASSERT_TRUE(results) << program->error_output();
  // The last value is the comparison of the two bodies, so a https answer with the right status
  // and type but different content fails as well.
  EXPECT_EQ((*results)["/main.js"], nlohmann::json({200, "text/javascript", true}));
  EXPECT_EQ((*results)["/styles.css"], nlohmann::json({200, "text/css", true}));
  EXPECT_EQ((*results)["/assets/orvanta.svg"], nlohmann::json({200, "image/svg+xml", true}));
  program->signal(SIGTERM);
  EXPECT_EQ(program->wait(20s), 0) << program->error_output();
}

}  // namespace
}  // namespace orvanta::e2e
