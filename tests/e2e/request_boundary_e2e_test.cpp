// The program's hosts end to end: every spelling of the local content host is served by the
// program or failed, other sites that share its name reach the network, a page at the local
// address is local only when the program served it, and requests with a wrong key end.

#include "shell_fixture.h"

namespace orvanta::e2e {
namespace {

using namespace std::chrono_literals;

using RequestBoundary = ShellFixture;

TEST_F(RequestBoundary, TheLocalHostIsTheProgramsInEverySpellingAndOtherSitesAreTheirOwn) {
  server_.Get("/marker", [](const httplib::Request&, httplib::Response& response) {
    response.set_header("Access-Control-Allow-Origin", "*");
    response.set_content("from the network", "text/plain");
  });
  serve_page("/hop.html", probe_helpers(origin()) + R"(
addEventListener("load", async () => {
  const read = (url) => fetch(url).then(async (r) => [r.status, (await r.text()).slice(0, 16)], (e) => e.name);
  const results = { kind: "hop" };
  results.site = await read("https://orvanta.io/main.js");
  results.example = await read("http://orvanta.example.test/marker");
  results.upper = (await read("http://ORVANTA.localhost/styles.css"))[0];
  results.dotted = await read("http://orvanta.localhost./styles.css");
  await report(results);
  location.href = "http://u:p@orvanta.localhost/x";
});)");
  // In a block of its own: the page's script declares the same helpers.
  const std::string local_probe = "{" + probe_helpers(origin()) + R"(
if (location.hostname === "orvanta.localhost") addEventListener("load", async () => {
  await report({ kind: "local", startPage: !!document.getElementById("greet-input"),
                 version: await settle(core().invoke("plugin:app|version")) });
});})";
  const std::string server = origin().substr(std::string("http://").size());
  auto program = launch({{"windows", {{{"url", origin() + "/hop.html"}}}},
                         {"testScripts", {local_probe}},
                         {"browserArguments",
                          {"--disable-features=LocalNetworkAccessChecks",
                           "--host-resolver-rules=MAP orvanta.io 127.0.0.1:9, MAP orvanta.example.test " + server}}});
  const auto hop = next_checkin();
  ASSERT_TRUE(hop) << program->error_output();
  // The product's own site is not answered with the start page: it goes to the network, where
  // nothing listens on the loopback port it is mapped to.
  EXPECT_EQ((*hop)["site"], "TypeError");
  EXPECT_EQ((*hop)["example"], nlohmann::json({200, "from the network"}));
  EXPECT_EQ((*hop)["upper"], 200);
  EXPECT_EQ((*hop)["dotted"], "TypeError");
  // The user-name form of the local address is the program's own start page, and local.
  const auto local = next_checkin();
  ASSERT_TRUE(local) << program->error_output();
  EXPECT_EQ((*local)["startPage"], true);
  EXPECT_EQ((*local)["version"], nlohmann::json({{"ok", "1.0.2"}}));
  program->signal(SIGTERM);
  EXPECT_EQ(program->wait(20s), 0);
}

// The local content host on another port is a site of its own (here the loopback server): its
// page has the local host in its origin, yet the program did not serve it, so it is not local.
TEST_F(RequestBoundary, APageAtTheLocalHostThatTheProgramDidNotServeGetsNoGrant) {
  serve_page("/imposter.html", probe_helpers(origin()) + R"(
addEventListener("load", async () => {
  await report({ origin: location.origin, startPage: !!document.getElementById("greet-input"),
                 version: await settle(core().invoke("plugin:app|version")),
                 greeting: await settle(core().invoke("greet", { name: "imposter" })) });
});)");
  const std::string port = origin().substr(origin().rfind(':') + 1);
  const std::string imposter = "http://orvanta.localhost:" + port;
  auto program = launch({{"windows", {{{"url", imposter + "/imposter.html"}}}},
                         {"browserArguments", {"--disable-features=LocalNetworkAccessChecks"}}});
  const auto results = next_checkin();
  ASSERT_TRUE(results) << program->error_output();
  EXPECT_EQ((*results)["origin"], imposter);
  EXPECT_EQ((*results)["startPage"], false);
  EXPECT_EQ((*results)["version"], nlohmann::json({{"error", "Command plugin:app|version not allowed by ACL"}}));
  EXPECT_EQ((*results)["greeting"], nlohmann::json({{"ok", "Hello, imposter! You've been greeted from C++!"}}));
  program->signal(SIGTERM);
  EXPECT_EQ(program->wait(20s), 0);
}

TEST_F(RequestBoundary, APageThatSentThousandsOfWrongKeysStillFetches) {
  serve_page("/flood.html", probe_helpers(origin()) + R"(
addEventListener("load", async () => {
  const wrong = () => fetch("http://ipc.localhost/greet", {
      method: "POST", body: "{}",
      headers: { "Content-Type": "application/json", "Orvanta-Invoke-Key": "01234567890123456789",
                 "Orvanta-Callback": "1", "Orvanta-Error": "2" } })
    .then((r) => "answered " + r.status, (e) => e.name);
  const outcomes = {};
  for (let sent = 0; sent < 5000; sent += 250) {
    const batch = await Promise.all(Array.from({ length: 250 }, wrong));
    for (const outcome of batch) outcomes[outcome] = (outcomes[outcome] || 0) + 1;
  }
  const plain = await fetch("/flood.html").then((r) => r.status, (e) => e.name);
  const greeting = await settle(core().invoke("greet", { name: "after" }));
  await report({ outcomes, plain, greeting });
});)");
  auto program = launch({{"windows", {{{"url", origin() + "/flood.html"}}}}});
  const auto results = next_checkin(120s);
  ASSERT_TRUE(results) << program->error_output();
  EXPECT_EQ((*results)["outcomes"], nlohmann::json({{"TypeError", 5000}}));
  EXPECT_EQ((*results)["plain"], 200);
  EXPECT_EQ((*results)["greeting"], nlohmann::json({{"ok", "Hello, after! You've been greeted from C++!"}}));
  program->signal(SIGTERM);
  EXPECT_EQ(program->wait(20s), 0);
}

}  // namespace
}  // namespace orvanta::e2e
