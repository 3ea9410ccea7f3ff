// A native menu bar on a real X display: the local start page sets it as its window's menu, the
// test presses the items' accelerators in the window as a user would, and each choice reaches the
// page as the menu event with the item's id; a chosen check item has flipped by then.

#include <signal.h>

#include <optional>

#include "display_watch.h"
#include "shell_fixture.h"
#include "virtual_display.h"

namespace orvanta::e2e {
namespace {

using namespace std::chrono_literals;

using WindowMenuBarOnDisplay = ShellFixture;

TEST_F(WindowMenuBarOnDisplay, ChosenItemsReachThePageWithTheirIds) {
  VirtualDisplay display;
  ASSERT_FALSE(display.name().empty()) << display.failure();
  DisplayWatch watch(display.name());
  ASSERT_TRUE(watch.open());
  const std::string script = probe_helpers(origin()) + R"(
if (location.hostname === "orvanta.localhost" && window === top) addEventListener("load", async () => {
  const invoke = (command, args) => core().invoke(command, args);
  const [menu] = await invoke("plugin:menu|new", { kind: "Menu", options: { items: [
      { text: "&File", items: [
          { id: "open", text: "&Open", accelerator: "CmdOrCtrl+Shift+K" },
          { id: "wrap", text: "Wrap", checked: true, accelerator: "Ctrl+Shift+J" }] }] } });
  const chosen = [];
  await window.__ORVANTA__.event.listen("orvanta://menu-event", async (e) => {
    chosen.push(e.payload);
    if (chosen.length < 2) return report({ chosen });
    const [file] = await invoke("plugin:menu|items", { rid: menu, kind: "Menu" });
    const [, wrap] = await invoke("plugin:menu|items", { rid: file[0], kind: "Submenu" });
    const wrapChecked = await settle(invoke("plugin:menu|is_checked", { rid: wrap[0], kind: "Check" }));
    await report({ chosen, wrapChecked });
  });
  const replaced = await settle(invoke("plugin:menu|set_as_window_menu", { rid: menu, kind: "Menu" }));
  await report({ replaced });
});)";
  auto program = launch({{"headed", true},
                         {"windows", {{{"url", "index.html"}, {"title", "menus"}}}},
                         {"testScripts", {script}}},
                        {{"DISPLAY", display.name()}});
  const auto set = next_checkin(60s);
  ASSERT_TRUE(set) << program->error_output();
  EXPECT_EQ((*set)["replaced"], nlohmann::json({{"ok", nullptr}}));
  std::optional<DisplayWatch::WindowId> window;
  // The window keeps its definition's title whatever the page calls itself.
  ASSERT_TRUE(watch.until([&] { return (window = watch.window_titled("menus")).has_value(); }, 20s))
      << program->error_output();

  watch.press_keys(*window, "ctrl+shift+k");
  const auto first = next_checkin();
  ASSERT_TRUE(first) << "the accelerator's choice did not reach the page\n" << program->error_output();
  EXPECT_EQ((*first)["chosen"], nlohmann::json({"open"}));
  watch.press_keys(*window, "ctrl+shift+j");
  const auto chosen = next_checkin();
  ASSERT_TRUE(chosen) << program->error_output();
  EXPECT_EQ((*chosen)["chosen"], nlohmann::json({"open", "wrap"}));
  EXPECT_EQ((*chosen)["wrapChecked"], nlohmann::json({{"ok", false}}));
  program->signal(SIGTERM);
  EXPECT_EQ(program->wait(20s), 0) << program->error_output();
}

}  // namespace
}  // namespace orvanta::e2e
