// The bridge end to end: pages of the remote stand-in and the local start page invoke commands
// through the real start-up path in headless Chromium.

#include "shell_fixture.h"

namespace orvanta::e2e {
namespace {

using namespace std::chrono_literals;

using Bridge = ShellFixture;

TEST_F(Bridge, TheRemotePageMayGreetAndNothingElse) {
  serve_page("/remote.html", probe_helpers(origin()) + R"(
addEventListener("load", async () => {
  const results = {};
  results.greet = await settle(core().invoke("greet", { name: "remote" }));
  results.title = await settle(core().invoke("plugin:window|title"));
  results.version = await settle(core().invoke("plugin:app|version"));
  // A request with a made-up key gets no answer a page could read: the engine fails it.
  const controller = new AbortController();
  setTimeout(() => controller.abort(), 2000);
  results.wrongKey = await fetch("http://ipc.localhost/greet", {
      method: "POST", body: "{}", signal: controller.signal,
      headers: { "Content-Type": "application/json", "Orvanta-Invoke-Key": "01234567890123456789",
                 "Orvanta-Callback": "1", "Orvanta-Error": "2" } })
    .then((r) => "answered " + r.status, (e) => e.name);
  const get = await fetch("http://ipc.localhost/greet");
  results.get = [get.status, await get.text()];
  const internals = window.__ORVANTA_INTERNALS__;
  const invoke = internals.invoke;
  try { internals.invoke = () => 0; } catch (_) {}
  try { delete internals.invoke; } catch (_) {}
  try { window.__ORVANTA_INTERNALS__ = {}; } catch (_) {}
  results.sealed = window.__ORVANTA_INTERNALS__.invoke === invoke;
  await report(results);
});)");
  auto program = launch({{"windows", {{{"url", origin() + "/remote.html"}}}}});
  const auto results = next_checkin();
  ASSERT_TRUE(results) << program->error_output();
  EXPECT_EQ((*results)["greet"], nlohmann::json({{"ok", "Hello, remote! You've been greeted from C++!"}}));
  EXPECT_EQ((*results)["title"], nlohmann::json({{"error", "Command plugin:window|title not allowed by ACL"}}));
  EXPECT_EQ((*results)["version"], nlohmann::json({{"error", "Command plugin:app|version not allowed by ACL"}}));
  EXPECT_EQ((*results)["wrongKey"], "TypeError");
  EXPECT_EQ((*results)["get"], nlohmann::json({405, "only POST and OPTIONS are allowed"}));
  EXPECT_EQ((*results)["sealed"], true);
  program->signal(SIGTERM);
  EXPECT_EQ(program->wait(20s), 0);
  // One line for the dropped request, naming neither key.
  const std::string errors = program->error_output();
  EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
  EXPECT_NE(errors.find("invoke key"), std::string::npos) << errors;
  EXPECT_EQ(errors.find("01234567890123456789"), std::string::npos) << errors;
}

// The expectations separate three outcomes: a command that answers, one refused by the access
// list, and one whose plugin is not found.
TEST_F(Bridge, TheLocalPageGetsItsGrantedCommandsAndTheGreetingForm) {
  // Runs inside the local start page only; the test server hears from it across origins.
  const std::string script = probe_helpers(origin()) + R"(
if (location.hostname === "orvanta.localhost") addEventListener("load", async () => {
  const results = {};
  results.version = await settle(core().invoke("plugin:app|version"));
  results.title = await settle(core().invoke("plugin:window|title"));
  results.setTitle = await settle(core().invoke("plugin:window|set_title", { value: "x" }));
  results.tray = await settle(core().invoke("plugin:tray|new"));
  results.unknown = await settle(core().invoke("plugin:nosuch|thing"));
  results.identifier = await settle(window.__ORVANTA__.app.getIdentifier());
  // The start page's own form: a name with markup, typed and sent with Enter as a user would, is
  // shown as text, without a reload.
  document.getElementById("greet-input").focus();
  window.__notReloaded = true;
  __orvantaHarnessInput(JSON.stringify({ text: "<b>Ana</b>", key: "Enter" }));
  for (let i = 0; i < 100 && !document.getElementById("greet-msg").textContent; i++) {
    await new Promise((r) => setTimeout(r, 20));
  }
  const message = document.getElementById("greet-msg");
  results.form = [message.textContent, message.children.length, window.__notReloaded === true];
  await report(results);
});)";
  // The script polls for the greeting up to 100 times, 20 ms apart, so a form that never answers
  // still leads to a report after about two seconds, with an empty message.
  auto program = launch_start_page(script, true);
  const auto results = next_checkin();
  ASSERT_TRUE(results) << program->error_output();
  EXPECT_EQ((*results)["version"], nlohmann::json({{"ok", "1.0.2"}}));
  EXPECT_EQ((*results)["identifier"], nlohmann::json({{"ok", "com.vorix.app"}}));
  // Granted by the table; without a label it is the calling window's, which shows the page's title.
  EXPECT_EQ((*results)["title"], nlohmann::json({{"ok", "Orvanta App"}}));
  EXPECT_EQ((*results)["setTitle"], nlohmann::json({{"error", "Command plugin:window|set_title not allowed by ACL"}}));
  // The text differs from the refusal of the unknown plugin below, so the two cases must not be
  // merged.
  EXPECT_EQ((*results)["tray"], nlohmann::json({{"error", "plugin tray not found"}}));
  EXPECT_EQ((*results)["unknown"], nlohmann::json({{"error", "Command plugin:nosuch|thing not allowed by ACL"}}));
  // Zero child elements prove that the markup was not parsed. The flag set on window before Enter
  // would be gone if sending the form had loaded a new document.
  EXPECT_EQ((*results)["form"], nlohmann::json({"Hello, <b>Ana</b>! You've been greeted from C++!", 0, true}));
  program->signal(SIGTERM);
  EXPECT_EQ(program->wait(20s), 0) << program->error_output();
}

// The page's policy allows connections to its own origin only, so a fetch to the command host
// fails and the answers have to come another way.
TEST_F(Bridge, TheMessageChannelCarriesOnWhenTheRequestChannelIsBlocked) {
  // Two greetings are sent one after the other, so the second shows that calls keep working once
  // the first has met the blocked channel.
  serve_page("/blocked.html", probe_helpers(origin()) + R"(
addEventListener("load", async () => {
  const results = {};
  results.first = await settle(core().invoke("greet", { name: "one" }));
  results.second = await settle(core().invoke("greet", { name: "two" }));
  results.refused = await settle(core().invoke("plugin:event|listen"));
  await report(results);
});)", "connect-src 'self'");
  auto program = launch({{"windows", {{{"url", origin() + "/blocked.html"}}}}});
  const auto results = next_checkin();
  ASSERT_TRUE(results) << program->error_output();
  EXPECT_EQ((*results)["first"], nlohmann::json({{"ok", "Hello, one! You've been greeted from C++!"}}));
  EXPECT_EQ((*results)["second"], nlohmann::json({{"ok", "Hello, two! You've been greeted from C++!"}}));
  // The access list holds on this channel as well: the refusal has the same form as over the
  // request channel.
  EXPECT_EQ((*results)["refused"], nlohmann::json({{"error", "Command plugin:event|listen not allowed by ACL"}}));
  program->signal(SIGTERM);
  EXPECT_EQ(program->wait(20s), 0) << program->error_output();
}

// Two child frames, one of another site and one sandboxed, each try the bridge and send what they
// found to the parent, which alone reports to the test.
TEST_F(Bridge, EveryFrameHasTheBridgeChildFramesOfOtherSitesIncluded) {
  // localhost and 127.0.0.1 are different sites, so the child frame runs apart from its parent; a
  // sandboxed frame made from markup has an opaque origin and loads nothing over the network. Each
  // looks for the bridge before its own script goes on.
  const std::string child_origin = "http://localhost:" + origin().substr(origin().rfind(':') + 1);
  // The bridge's type is read while the script first runs, before the load event, so a bridge that
  // came late would show as "undefined". The race against 3,000 ms turns a missing answer into "no
  // answer" instead of a frame that stays silent. The message goes to any target origin because
  // parent and child do not share one.
  const std::string child_script = R"(
const bridge = typeof window.__ORVANTA_INTERNALS__;
addEventListener("load", async () => {
  let answer;
  try {
    answer = await Promise.race([window.__ORVANTA__.core.invoke("greet", { name: "child" }),
                                 new Promise((resolve) => setTimeout(() => resolve("no answer"), 3000))]);
  } catch (error) {
    answer = String(error);
  }
  parent.postMessage({ name: window.name, bridge, answer, agent: navigator.userAgent }, "*");
});)";
  serve_page("/child.html", child_script);
  // As a script string with "<\/", so the markup does not end the parent's own script element.
  std::string markup = nlohmann::json("<!doctype html><script>" + child_script + "</script>").dump();
  // The search can resume at the same position: once the backslash is in, "<\/" no longer matches.
  // JavaScript reads "<\/script>" in a string as "</script>", so the frame receives the markup
  // unchanged.
  for (auto at = markup.find("</"); at != std::string::npos; at = markup.find("</", at)) markup.insert(at + 1, "\\");
  // Results are keyed by frame name and sent once both names are present, so it does not matter
  // which frame finishes first.
  serve_page("/parent.html", probe_helpers(origin()) + R"(
const frames = {};
addEventListener("message", (event) => {
  frames[event.data.name] = event.data;
  if (Object.keys(frames).length === 2) report(frames);
});
addEventListener("load", () => {
  const other = document.createElement("iframe");
  other.name = "otherSite";
  other.src = ")" + child_origin + R"(/child.html";
  const sandboxed = document.createElement("iframe");
  sandboxed.name = "sandboxed";
  sandboxed.sandbox = "allow-scripts";
  sandboxed.srcdoc = )" + markup + R"(;
  document.body.append(other, sandboxed);
});)");
  // The window's settings reach its frames of other sites too.
  auto program = launch({{"windows", {{{"url", origin() + "/parent.html"}, {"userAgent", "OrvantaProbe/1.0"}}}}});
  const auto results = next_checkin();
  ASSERT_TRUE(results) << program->error_output();
  // The agent string comes from each child's own navigator, so it shows what that frame was given
  // and not what the parent sees.
  EXPECT_EQ((*results)["otherSite"]["agent"], "OrvantaProbe/1.0");
  EXPECT_EQ((*results)["sandboxed"]["agent"], "OrvantaProbe/1.0");
  EXPECT_EQ((*results)["otherSite"]["bridge"], "object");
  EXPECT_EQ((*results)["otherSite"]["answer"], "Hello, child! You've been greeted from C++!");
  // The sandbox lacks "allow-same-origin", which is what makes the origin opaque; the bridge
  // object is there all the same, and only the call is refused.
  EXPECT_EQ((*results)["sandboxed"]["bridge"], "object");
  // An opaque origin is not a URL, so the request is refused for it.
  EXPECT_EQ((*results)["sandboxed"]["answer"], "Origin header is not a valid URL");
  program->signal(SIGTERM);
  EXPECT_EQ(program->wait(20s), 0) << program->error_output();
}

}  // namespace
}  // namespace orvanta::e2e
