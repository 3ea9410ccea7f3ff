// The close button on a real X display: the program shows its window under Xvfb and the test asks
// the window to close as a window manager does. A page listening for the close request as its
// window keeps it open; once it stops listening, the window closes and the program ends.

#include <signal.h>

#include <optional>

#include "display_fixture.h"

namespace orvanta::e2e {
namespace {

using namespace std::chrono_literals;

using WindowCloseOnDisplay = DisplayFixture;

TEST_F(WindowCloseOnDisplay, TheCloseButtonReachesTheListenerAndClosesOnlyAWindowNobodyHolds) {
  // The page names each step in its title, where the test can see it on the display.
  const std::string script = probe_helpers(origin()) + R"(
if (location.hostname === "orvanta.localhost" && window === top) addEventListener("load", async () => {
  const events = window.__ORVANTA__.event;
  let stop;
  stop = await events.listen("orvanta://close-requested", async (e) => {
    await stop();
    document.title = "released";
    await report({ payload: e.payload });
  }, { target: { kind: "Window", label: "main" } });
  document.title = "listening";
});)";
  auto program = launch({{"headed", true},
                         {"windows", {{{"url", "index.html"}}}},
                         {"testScripts", {script}},
                         {"browserArguments", {"--disable-features=LocalNetworkAccessChecks"}}},
                        {{"DISPLAY", display().name()}});
  std::optional<DisplayWatch::WindowId> window;
  ASSERT_TRUE(watch().until([&] { return (window = watch().window_titled("listening")).has_value(); }, 60s))
      << program->error_output();

  watch().ask_to_close(*window);
  const auto held = next_checkin();
  ASSERT_TRUE(held) << program->error_output();
  EXPECT_EQ((*held)["payload"], nullptr);
  ASSERT_TRUE(watch().until([&] { return watch().window_titled("released").has_value(); }, 20s))
      << "the window did not stay open for its listener";
  EXPECT_TRUE(program->running());

  watch().ask_to_close(*window);
  EXPECT_EQ(program->wait(20s), 0) << program->error_output();
  EXPECT_TRUE(wait_until_gone(profile_folder(), 10s).empty());
}

}  // namespace
}  // namespace orvanta::e2e
