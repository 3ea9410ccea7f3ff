// What a page can make the program hold is bounded, and input around each bound, or a browser that
// dies under answers in flight, never ends the program by a signal: through the real start-up path
// in headless Chromium.

#include <signal.h>

#include "bridge/bridge_limits.h"
#include "shell_fixture.h"

namespace orvanta::e2e {
namespace {

using namespace std::chrono_literals;

using BridgeLimits = ShellFixture;

TEST_F(BridgeLimits, BodiesAndMessagesAroundEachBoundLeaveTheProgramAnswering) {
  const std::string body_limit = std::to_string(kMaxRequestBodyBytes);
  const std::string message_limit = std::to_string(kMaxMessageTextBytes);
  // A raw POST: the body alone decides, whatever its key.
  serve_page("/requests.html", probe_helpers(origin()) + R"(
const post = (size) => fetch("http://ipc.localhost/greet", {
    method: "POST", body: new Uint8Array(size),
    headers: { "Content-Type": "application/octet-stream", "Orvanta-Invoke-Key": "01234567890123456789",
               "Orvanta-Callback": "1", "Orvanta-Error": "2" } })
  .then(async (r) => [r.status, await r.text()], (e) => String(e));
addEventListener("load", async () => {
  const results = {};
  results.over = await post()" + body_limit + R"( + 1);
  // Past what the engine's pipe carries in one message: the request is still answered.
  results.farOver = await post(80 << 20);
  results.greet = await settle(core().invoke("greet", { name: "after" }));
  await report(results);
});)");
  // The request channel is refused by the page's policy, so texts go over the message channel.
  serve_page("/messages.html", probe_helpers(origin()) + R"(
const errors = [];
const until = async (test) => { for (let i = 0; i < 500 && !test(); i++) await new Promise((r) => setTimeout(r, 40)); };
console.error = (...parts) => errors.push(parts.join(" "));
addEventListener("load", async () => {
  const results = {};
  results.over = await settle(core().invoke("greet", { name: "x".repeat()" + message_limit + R"() }), 5000);
  await until(() => errors.length > 0);
  results.errors = errors.slice();
  results.greet = await settle(core().invoke("greet", { name: "after" }));
  await report(results);
});)", "connect-src 'self'");
  auto program = launch({{"windows",
                          {{{"label", "requests"}, {"url", origin() + "/requests.html"}},
                           {{"label", "messages"}, {"url", origin() + "/messages.html"}}}}});
  for (int i = 0; i < 2; ++i) {
    const auto results = next_checkin(90s);
    ASSERT_TRUE(results) << program->error_output();
    EXPECT_EQ((*results)["greet"], nlohmann::json({{"ok", "Hello, after! You've been greeted from C++!"}}));
    if (results->contains("farOver")) {
      EXPECT_EQ((*results)["over"], nlohmann::json({413, "request body too large"}));
      EXPECT_EQ((*results)["farOver"][0], 413);
    } else {
      EXPECT_EQ((*results)["over"], nlohmann::json({{"none", true}}));
      ASSERT_EQ((*results)["errors"].size(), 1u) << (*results)["errors"];
      EXPECT_NE((*results)["errors"][0].get<std::string>().find("too large"), std::string::npos)
          << (*results)["errors"][0];
    }
  }
  program->signal(SIGTERM);
  EXPECT_EQ(program->wait(20s), 0) << program->error_output();
}

TEST_F(BridgeLimits, ABrowserThatDiesWhileAnswersAreOnTheirWayEndsTheProgramWithItsReport) {
  serve_page("/busy.html", probe_helpers(origin()) + R"(
addEventListener("load", () => {
  // Answers keep arriving, so the program writes to the browser after it is gone.
  for (let i = 0; i < 200; i++) core().invoke("harness_later", { ms: 10 * i, value: i });
  report({ busy: true });
});)", "connect-src 'self'");
  auto program = launch({{"windows", {{{"url", origin() + "/busy.html"}}}}});
  ASSERT_TRUE(next_checkin()) << program->error_output();
  const auto browsers = children_of(program->pid());
  ASSERT_FALSE(browsers.empty());
  for (pid_t browser : browsers) ::kill(browser, SIGKILL);
  EXPECT_EQ(program->wait(20s), 101) << program->error_output();
  EXPECT_NE(program->error_output().find("the web view runtime stopped unexpectedly"), std::string::npos)
      << program->error_output();
}

}  // namespace
}  // namespace orvanta::e2e
