// The close button of the program's own GTK window, as the window manager's close request reaches
// it: the window shell's listener holds the window open, and once nobody holds it the request
// closes it and the program ends with 0.

#include "display_watch.h"
#include "shell_fixture.h"
#include "virtual_display.h"

namespace orvanta::e2e {
namespace {

using namespace std::chrono_literals;

using GtkWindowClose = ShellFixture;

TEST_F(GtkWindowClose, TheCloseButtonReachesTheListenerAndClosesOnlyAWindowNobodyHolds) {
  VirtualDisplay display;
  ASSERT_FALSE(display.name().empty()) << display.failure();
  DisplayWatch watch(display.name());
  ASSERT_TRUE(watch.open());
  const std::string script = probe_helpers(origin()) + R"(
if (location.protocol === "orvanta:" && window === top) addEventListener("load", async () => {
  const events = window.__ORVANTA__.event;
  let stop;
  stop = await events.listen("orvanta://close-requested", async (e) => {
    await stop();
    await report({ step: "released", payload: e.payload });
  }, { target: { kind: "Window", label: "main" } });
  await report({ step: "listening" });
});)";
  auto program = launch({{"windows", {{{"url", "index.html"}, {"title", "Closing"}}}}, {"testScripts", {script}}},
                        {{"DISPLAY", display.name()}});
  const auto listening = next_checkin();
  ASSERT_TRUE(listening) << program->error_output();
  EXPECT_EQ((*listening)["step"], "listening");
  std::optional<DisplayWatch::WindowId> window;
  ASSERT_TRUE(watch.until([&] { return (window = watch.window_titled("Closing")).has_value(); }, 20s));

  watch.ask_to_close(*window);
  const auto held = next_checkin();
  ASSERT_TRUE(held) << program->error_output();
  EXPECT_EQ((*held)["step"], "released");
  EXPECT_EQ((*held)["payload"], nullptr);
  EXPECT_TRUE(program->running()) << "the window did not stay open for its listener";

  watch.ask_to_close(*window);
  EXPECT_EQ(program->wait(20s), 0) << program->error_output();
}

}  // namespace
}  // namespace orvanta::e2e
