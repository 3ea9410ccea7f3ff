// A menu bar and a popup on a real window under Wine: the window holds the bar Win32 reads back,
// its WM_COMMAND reaches the activation handler through the window's command hook, predefined
// items act on the window, and a popup chosen from with the keyboard reports its item.

#include <gtest/gtest.h>

#include <windows.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/webview2/dpi_scale.h"
#include "platform/os/win32/dpi_awareness.h"
#include "platform/engine/webview2/native_window.h"
#include "platform/engine/webview2/window_menus.h"

namespace orvanta::windows_backend {
namespace {

std::shared_ptr<MenuNode> node(MenuKind kind, std::string id, std::string text,
                               std::vector<std::shared_ptr<MenuNode>> items = {}) {
  auto made = std::make_shared<MenuNode>();
  made->kind = kind;
  made->id = std::move(id);
  made->text = std::move(text);
  made->items = std::move(items);
  return made;
}

std::shared_ptr<MenuNode> predefined(PredefinedAction action) {
  auto made = node(MenuKind::Predefined, std::string(predefined_action_name(action)),
                   std::string(predefined_action_name(action)));
  made->action = action;
  return made;
}

void drain_messages() {
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
}

// The command id the window's menu bar gives the item at the path of positions.
UINT command_at(HWND window, std::vector<int> path) {
  HMENU menu = GetMenu(window);
  const int last = path.back();
  path.pop_back();
  for (const int position : path) menu = GetSubMenu(menu, position);
  return GetMenuItemID(menu, last);
}

TEST(WindowMenusOnScreen, AMenuBarAndAPopupOnARealWindow) {
  use_per_monitor_dpi_awareness();
  WindowDefinition definition;
  definition.title = "Menus";
  auto made = NativeWindow::create(definition, std::nullopt);
  ASSERT_TRUE(made) << made.error();
  const std::unique_ptr<NativeWindow> window = std::move(made).value();
  const HWND handle = window->handle();
  drain_messages();

  bool quit = false;
  WindowMenus menus([&] { quit = true; });
  std::vector<std::pair<std::string, std::string>> activated;
  menus.on_activated([&](const std::string& label, const std::string& id) { activated.emplace_back(label, id); });
  window->set_command_handler([&](WPARAM wparam, LPARAM lparam) { return menus.handle_command(handle, wparam, lparam); });

  const auto bar = node(MenuKind::Menu, "bar", "",
                        {node(MenuKind::Submenu, "file", "&File",
                              {node(MenuKind::MenuItem, "save", "&Save"), predefined(PredefinedAction::Separator),
                               predefined(PredefinedAction::Quit)}),
                         node(MenuKind::Submenu, "window", "&Window",
                              {predefined(PredefinedAction::Minimize)})});
  ASSERT_TRUE(menus.set_window_menu("main", handle, *bar));
  const HMENU first = GetMenu(handle);
  ASSERT_TRUE(IsMenu(first));
  EXPECT_EQ(GetMenuItemCount(first), 2);
  EXPECT_EQ(GetMenuItemCount(GetSubMenu(first, 0)), 3);

  // Choices arrive as the menu bar sends them.
  SendMessageW(handle, WM_COMMAND, MAKEWPARAM(command_at(handle, {0, 0}), 0), 0);
  EXPECT_EQ(activated, (std::vector<std::pair<std::string, std::string>>{{"main", "save"}}));
  SendMessageW(handle, WM_COMMAND, MAKEWPARAM(command_at(handle, {0, 2}), 0), 0);
  EXPECT_TRUE(quit);
  // An accelerator's or a control's command is not the menu's.
  SendMessageW(handle, WM_COMMAND, MAKEWPARAM(command_at(handle, {0, 0}), 1), 0);
  EXPECT_EQ(activated.size(), 1u);
  SendMessageW(handle, WM_COMMAND, MAKEWPARAM(command_at(handle, {1, 0}), 0), 0);
  drain_messages();
  EXPECT_TRUE(IsIconic(handle));
  ShowWindow(handle, SW_RESTORE);
  drain_messages();

  // A new bar replaces the first, which is destroyed.
  const auto second = node(MenuKind::Menu, "bar2", "", {node(MenuKind::MenuItem, "help", "&Help")});
  ASSERT_TRUE(menus.set_window_menu("main", handle, *second));
  EXPECT_NE(GetMenu(handle), first);
  EXPECT_FALSE(IsMenu(first));
  EXPECT_EQ(GetMenuItemCount(GetMenu(handle)), 1);

  // The menu loop takes the keys waiting in the thread's queue: the first item, chosen.
  SetForegroundWindow(handle);
  const auto popup = node(MenuKind::Menu, "context", "",
                          {node(MenuKind::MenuItem, "cut-here", "Cut here"), node(MenuKind::MenuItem, "other", "Other")});
  PostMessageW(handle, WM_KEYDOWN, VK_DOWN, 0);
  PostMessageW(handle, WM_KEYDOWN, VK_RETURN, 0);
  ASSERT_TRUE(menus.popup("main", handle, *popup, POINT{20, 20}));
  EXPECT_EQ(activated.back(), (std::pair<std::string, std::string>{"main", "cut-here"}));

  // Taken off the window that stays, the bar goes.
  const HMENU shown = GetMenu(handle);
  menus.forget(handle);
  EXPECT_EQ(GetMenu(handle), nullptr);
  EXPECT_FALSE(IsMenu(shown));
  EXPECT_FALSE(menus.set_window_menu("gone", nullptr, *bar));
}

}  // namespace
}  // namespace orvanta::windows_backend
