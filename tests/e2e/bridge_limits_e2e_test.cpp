// What a page can make the program hold is bounded, and input around each bound, or a browser that
// dies under answers in flight, never ends the program by a signal: through the real start-up path
// in headless Chromium.

#include <signal.h>

#include "bridge/transports/bridge_limits.h"
#include "shell_fixture.h"

namespace orvanta::e2e {
namespace {

using namespace std::chrono_literals;

using BridgeLimits = ShellFixture;

// One page script makes four requests in turn and reports once at the end. The bound is written
// into the script from kMaxRequestBodyBytes, so page and program test the same number. The far
// larger body is 48 << 20, or 50,331,648 bytes.
TEST_F(BridgeLimits, RequestBodiesPastTheBoundAreRefusedAndTheProgramGoesOnAnswering) {
  // A raw POST: the body alone decides, whatever its key.
  serve_page("/requests.html", probe_helpers(origin()) + R"(
// Letters: the engine's record of a request carries the body twice, as text and as Base64, and
// other bytes take more room as text.
const letters = (size) => new Uint8Array(size).fill(97);
const post = (size) => fetch("http://ipc.localhost/greet", {
    method: "POST", body: letters(size),
    headers: { "Content-Type": "application/octet-stream", "Orvanta-Invoke-Key": "01234567890123456789",
               "Orvanta-Callback": "1", "Orvanta-Error": "2" } })
  .then(async (r) => [r.status, await r.text()], (e) => String(e));
addEventListener("load", async () => {
  const results = {};
  // Bodies up to the bound arrive whole.
  results.whole = await settle(core().invoke("harness_payload_size", letters()" + std::to_string(kMaxRequestBodyBytes) + R"()), 30000);
  results.over = await post()" + std::to_string(kMaxRequestBodyBytes) + R"( + 1);
  // Past what the engine's pipe carries in one message: the request is still answered.
  results.farOver = await post(48 << 20);
  results.greet = await settle(core().invoke("greet", { name: "after" }), 20000);
  await report(results);
});)");
  auto program = launch({{"windows", {{{"url", origin() + "/requests.html"}}}}});
  const auto results = next_checkin(90s);
  ASSERT_TRUE(results) << program->error_output();
  // A body of exactly the bound must be accepted, so the limit is inclusive and the refusal below
  // starts one byte later.
  EXPECT_EQ((*results)["whole"], nlohmann::json({{"ok", kMaxRequestBodyBytes}}));
  // post turns an answer into a pair of status and text but a failed fetch into a plain string, so
  // this also proves that the page got a readable answer and not a dropped connection.
  EXPECT_EQ((*results)["over"], nlohmann::json({413, "request body too large"}));
#ifdef ORVANTA_E2E_ENGINE_CHROMIUM
  // Chromium's record of such a request does not fit the DevTools pipe: the engine's side refuses it.
  EXPECT_EQ((*results)["farOver"], nlohmann::json({413, "request too large"}));
#else
  EXPECT_EQ((*results)["farOver"], nlohmann::json({413, "request body too large"}));
#endif
  // This call starts only after both refusals have been answered, so it shows that they left the
  // request channel usable.
  EXPECT_EQ((*results)["greet"], nlohmann::json({{"ok", "Hello, after! You've been greeted from C++!"}}));
  program->signal(SIGTERM);
  EXPECT_EQ(program->wait(20s), 0) << program->error_output();
}

// The name alone is as long as the bound, so the JSON around it, at least the 11 characters of
// {"name":""}, pushes the text over. The call's promise is not awaited; the page watches
// console.error instead.
TEST_F(BridgeLimits, AMessagePastTheBoundIsRefusedInItsPageAndTheProgramGoesOnAnswering) {
  // The request channel is refused by the page's policy, so texts go over the message channel.
  serve_page("/messages.html", probe_helpers(origin()) + R"(
const errors = [];
console.error = (...parts) => errors.push(parts.join(" "));
const until = async (test) => { for (let i = 0; i < 1500 && !test(); i++) await new Promise((r) => setTimeout(r, 40)); };
addEventListener("load", async () => {
  const results = {};
  core().invoke("greet", { name: "x".repeat()" + std::to_string(kMaxMessageTextBytes) + R"() });
  await until(() => errors.length > 0);
  results.errors = errors.slice();
  results.greet = await settle(core().invoke("greet", { name: "after" }), 20000);
  await report(results);
});)", "connect-src 'self'");
  auto program = launch({{"windows", {{{"url", origin() + "/messages.html"}}}}});
  // The page's polling gives up after 1500 rounds of 40 ms, which is 60 s, so 90 s leaves time for
  // the second greet and the report.
  const auto results = next_checkin(90s);
  ASSERT_TRUE(results) << program->error_output();
  // Stopping here on any other count also keeps the index 0 below valid when the polling ran out
  // with no error.
  ASSERT_EQ((*results)["errors"].size(), 1u) << (*results)["errors"];
  // Searching backwards from position 0 can match only at the start, so this is a prefix test and
  // the rest of the message may vary.
  EXPECT_EQ((*results)["errors"][0].get<std::string>().rfind("message too large: ", 0), 0u) << (*results)["errors"][0];
  EXPECT_EQ((*results)["greet"], nlohmann::json({{"ok", "Hello, after! You've been greeted from C++!"}}));
  program->signal(SIGTERM);
  EXPECT_EQ(program->wait(20s), 0) << program->error_output();
}

// The 200 calls carry delays from 0 to 1990 ms and the page reports without awaiting them, so the
// browser must be killed within about two seconds of the check-in for answers to be outstanding.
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
  // With no child found the loop below would kill nothing, and the test would fail only later and
  // less clearly.
  ASSERT_FALSE(browsers.empty());
  for (pid_t browser : browsers) ::kill(browser, SIGKILL);
  // No signal is sent to the program itself: it must notice the loss and exit with 101. A write to
  // a pipe whose reader is gone raises SIGPIPE, which by default would end the process before its
  // report.
  EXPECT_EQ(program->wait(20s), 101) << program->error_output();
  EXPECT_NE(program->error_output().find("the web view runtime stopped unexpectedly"), std::string::npos)
      << program->error_output();
}

}  // namespace
}  // namespace orvanta::e2e
