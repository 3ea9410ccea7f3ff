// The window and web view queries from the local start page in headless Chromium, through the
// global API object: sizes in physical pixels at a scale factor of 2, a window that the browser
// maximises as a user would reports so, the title bar's toggle restores it, and unknown labels and
// bad arguments are refused.
//
// Headless Chromium maximises a window to its screen, 800 × 600 unless told otherwise, which is
// smaller than the window `main`; the screen given here (5120 × 2880 physical, 2560 × 1440 at the
// scale factor) is larger, so maximising grows the window as on a desktop.

#include "shell_fixture.h"

namespace orvanta::e2e {
namespace {

using namespace std::chrono_literals;

using WindowGroups = ShellFixture;

// The page script gathers every answer into one object and reports it once; the checks below then
// run on that single report, so their order need not follow the script's.
TEST_F(WindowGroups, AnswersFromTheEngineAsTheWindowChanges) {
  // The script's until gives up after 100 tries 50 ms apart, about five seconds, without throwing,
  // so a state that never comes shows up as a failed expectation below. The resize listener is
  // registered before the window is maximised, or the event could pass before anyone waits for it.
  // Refused calls go through settle, which turns the outcome into a value with "ok" or "error", so
  // one refusal does not end the script.
  const std::string script = probe_helpers(origin()) + R"(
if (location.hostname === "orvanta.localhost") addEventListener("load", async () => {
  const api = window.__ORVANTA__;
  const current = api.window.getCurrentWindow();
  const invoke = (command, args) => core().invoke(command, args);
  const plain = (value) => JSON.parse(JSON.stringify(value));
  const until = async (condition) => {
    for (let i = 0; i < 100 && !(await condition()); i++) await new Promise((r) => setTimeout(r, 50));
  };
  const results = {};
  results.innerSize = plain(await current.innerSize());
  results.scaleFactor = await current.scaleFactor();
  results.sizeClass = (await current.innerSize()) instanceof api.dpi.PhysicalSize;
  results.webviewSize = plain(await api.webview.getCurrentWebview().size());
  results.windows = (await api.window.getAllWindows()).map((w) => w.label);
  results.webviews = (await api.webview.getAllWebviews()).map((w) => [w.label, w.window.label]);
  results.monitor = plain(await api.window.currentMonitor());
  results.title = await current.title();
  results.before = { maximized: await current.isMaximized(), outer: plain(await current.outerSize()) };

  const resized = new Promise((r) => addEventListener("resize", r, { once: true }));
  __orvantaHarnessInput(JSON.stringify({ windowState: "maximized" }));
  await until(() => current.isMaximized());
  results.maximized = { maximized: await current.isMaximized(), outer: plain(await current.outerSize()) };
  // Once the page has seen its new size, so has the window shell.
  await resized;
  results.grown = { inner: plain(await current.innerSize()),
                    page: { type: "Physical", width: Math.round(innerWidth * devicePixelRatio),
                            height: Math.round(innerHeight * devicePixelRatio) } };

  // As the drag region calls it: without a label, for the caller's own window.
  results.toggle = await settle(invoke("plugin:window|internal_toggle_maximize", {}));
  await until(async () => !(await current.isMaximized()));
  results.restored = { maximized: await current.isMaximized(), outer: plain(await current.outerSize()) };

  results.unknownWindow = await settle(invoke("plugin:window|inner_size", { label: "other" }));
  results.unknownWebview = await settle(invoke("plugin:webview|webview_size", { label: "other" }));
  results.ownWindow = await settle(invoke("plugin:window|is_maximized", {}));
  results.numberLabel = await settle(invoke("plugin:window|title", { label: 7 }));
  results.textPoint = await settle(invoke("plugin:window|monitor_from_point", { label: "main", x: "0", y: 0 }));
  results.farPoint = await settle(invoke("plugin:window|monitor_from_point", { label: "main", x: -1, y: 0 }));
  results.devtools = await settle(invoke("plugin:webview|internal_toggle_devtools", { label: "main" }));
  await report(results);
});)";
  // The window is asked for in logical pixels: 1280 × 720 at the forced scale factor of 2 gives
  // the 2560 × 1440 physical pixels expected of innerSize.
  auto program = launch({{"windows", {{{"url", "index.html"}, {"width", 1280}, {"height", 720}}}},
                         {"testScripts", {script}},
                         {"testInput", true},
                         {"browserArguments",
                          {"--disable-features=LocalNetworkAccessChecks", "--force-device-scale-factor=2",
                           "--screen-info={0,0 5120x2880}"}}});
  // The wait covers the start of the browser as well as both polling loops in the script, which
  // may take about five seconds each.
  const auto results = next_checkin(60s);
  ASSERT_TRUE(results) << program->error_output();
  const nlohmann::json& r = *results;
  EXPECT_EQ(r["scaleFactor"], 2);
  EXPECT_EQ(r["innerSize"], nlohmann::json({{"type", "Physical"}, {"width", 2560}, {"height", 1440}}));
  EXPECT_EQ(r["sizeClass"], true);
  // The web view fills the window's inner area, so both queries must agree.
  EXPECT_EQ(r["webviewSize"], r["innerSize"]);
  EXPECT_EQ(r["windows"], nlohmann::json({"main"}));
  // The arrays are spelled out because nested braces holding two strings would be read as an
  // object with the key "main".
  EXPECT_EQ(r["webviews"], nlohmann::json::array({nlohmann::json::array({"main", "main"})}));
  EXPECT_EQ(r["monitor"]["size"], nlohmann::json({{"type", "Physical"}, {"width", 5120}, {"height", 2880}}));
  EXPECT_EQ(r["monitor"]["scaleFactor"], 2);
  // The start page names itself, and the window shows the page's title.
  EXPECT_EQ(r["title"], "Orvanta App");

  EXPECT_EQ(r["before"]["maximized"], false);
  EXPECT_EQ(r["maximized"]["maximized"], true);
  // The size before maximising is the baseline, so the test does not depend on how much the
  // browser adds around the page.
  EXPECT_GT(r["maximized"]["outer"]["width"].get<int>(), r["before"]["outer"]["width"].get<int>());
  EXPECT_GT(r["maximized"]["outer"]["height"].get<int>(), r["before"]["outer"]["height"].get<int>());
  // Compares the shell's answer with the page's own measure, innerWidth and innerHeight times
  // devicePixelRatio, rounded to whole pixels.
  EXPECT_EQ(r["grown"]["inner"], r["grown"]["page"]);
  EXPECT_GT(r["grown"]["inner"]["width"].get<int>(), r["innerSize"]["width"].get<int>());
  // The command returns no value, which arrives as null under "ok".
  EXPECT_EQ(r["toggle"], nlohmann::json({{"ok", nullptr}}));
  // Compares the whole object, so both the flag and the outer size must be back to what they were.
  EXPECT_EQ(r["restored"], r["before"]);

  // A well-formed label that names nothing is refused by lookup, with a message that tells windows
  // from web views.
  EXPECT_EQ(r["unknownWindow"], nlohmann::json({{"error", "window not found"}}));
  EXPECT_EQ(r["unknownWebview"], nlohmann::json({{"error", "webview not found"}}));
  // Without a label the query answers for the calling window, which is no longer maximised because
  // the toggle ran earlier in the script.
  EXPECT_EQ(r["ownWindow"], nlohmann::json({{"ok", false}}));
  // A label of the wrong type fails as a bad argument, with the type error rather than "window not
  // found".
  EXPECT_EQ(r["numberLabel"],
            nlohmann::json({{"error", "invalid args `label` for command `title`: invalid type: integer `7`, "
                                      "expected a string"}}));
  // Text is not converted to a number, even when it reads as one.
  EXPECT_EQ(r["textPoint"],
            nlohmann::json({{"error", "invalid args `x` for command `monitor_from_point`: invalid type: "
                                      "string \"0\", expected f64"}}));
  // The only screen starts at 0,0, so x = -1 lies just outside it; a point on no monitor is a null
  // answer, not an error.
  EXPECT_EQ(r["farPoint"], nlohmann::json({{"ok", nullptr}}));
  EXPECT_EQ(r["devtools"],
            nlohmann::json({{"error", "internal_toggle_devtools is not supported on this platform"}}));
  // The program must take SIGTERM as a request to end and exit with status 0 within 20 seconds,
  // not die from the signal.
  program->signal(SIGTERM);
  EXPECT_EQ(program->wait(20s), 0) << program->error_output();
}

}  // namespace
}  // namespace orvanta::e2e
