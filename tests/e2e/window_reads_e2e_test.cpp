// The window group's reads from the local start page on the WebKitGTK backend's own window, under
// Xvfb: what GTK and X report of a window built from a definition, the pointer's place, and the
// inspector's toggle where the definition allows it.

#include <signal.h>

#include <optional>

#include "display_watch.h"
#include "shell_fixture.h"
#include "virtual_display.h"

namespace orvanta::e2e {
namespace {

using namespace std::chrono_literals;

using WindowReadsOnDisplay = ShellFixture;

TEST_F(WindowReadsOnDisplay, AnswersWhatTheToolkitReportsOfTheDefinedWindow) {
  VirtualDisplay display;
  ASSERT_FALSE(display.name().empty()) << display.failure();
  DisplayWatch watch(display.name());
  ASSERT_TRUE(watch.open());
  const std::string script = probe_helpers(origin()) + R"(
if (location.hostname === "orvanta.localhost" && window === top) addEventListener("load", async () => {
  const invoke = (command, args) => core().invoke(command, args);
  const results = {};
  for (const command of ["inner_size", "outer_position", "title", "scale_factor", "is_resizable",
                         "is_decorated", "is_maximizable", "is_minimizable", "is_closable", "is_visible",
                         "is_maximized", "theme", "current_monitor", "cursor_position"]) {
    results[command] = await settle(invoke("plugin:window|" + command, {}));
  }
  results.devtools = await settle(invoke("plugin:webview|internal_toggle_devtools", {}));
  await report(results);
});)";
  watch.move_pointer(1111, 777);
  auto program = launch({{"headed", true},
                         {"windows", {{{"url", "index.html"}, {"title", "reads"}, {"width", 900},
                                       {"height", 560}, {"x", 40}, {"y", 30}, {"resizable", false},
                                       {"minimizable", false}, {"theme", "dark"}, {"devtools", true}}}},
                         {"testScripts", {script}}},
                        {{"DISPLAY", display.name()}});
  const auto results = next_checkin(60s);
  ASSERT_TRUE(results) << program->error_output();
  const nlohmann::json& r = *results;
  const auto ok = [](nlohmann::json value) { return nlohmann::json({{"ok", std::move(value)}}); };
  EXPECT_EQ(r["inner_size"], ok({{"width", 900}, {"height", 560}}));
  // No window manager frames the window here: the frame is the client area.
  EXPECT_EQ(r["outer_position"], ok({{"x", 40}, {"y", 30}}));
  EXPECT_EQ(r["title"], ok("reads"));
  EXPECT_EQ(r["scale_factor"], ok(1.0));
  EXPECT_EQ(r["is_resizable"], ok(false));
  EXPECT_EQ(r["is_decorated"], ok(true));
  EXPECT_EQ(r["is_maximizable"], ok(true));
  EXPECT_EQ(r["is_minimizable"], ok(false));
  EXPECT_EQ(r["is_closable"], ok(true));
  EXPECT_EQ(r["is_visible"], ok(true));
  EXPECT_EQ(r["is_maximized"], ok(false));
  EXPECT_EQ(r["theme"], ok("dark"));
  ASSERT_TRUE(r["current_monitor"].contains("ok")) << r["current_monitor"];
  EXPECT_EQ(r["current_monitor"]["ok"]["size"], nlohmann::json({{"width", 1280}, {"height", 800}}));
  EXPECT_EQ(r["cursor_position"], ok({{"x", 1111}, {"y", 777}}));
  EXPECT_EQ(r["devtools"], ok(nullptr));
  program->signal(SIGTERM);
  EXPECT_EQ(program->wait(20s), 0) << program->error_output();
}

}  // namespace
}  // namespace orvanta::e2e
