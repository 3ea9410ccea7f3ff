// Menus of the model drawn as Win32 menus and read back through what Win32 reports about them:
// texts with accelerators, state, separators, submenus, the predefined items Windows has, icon
// bitmaps, and command ids mapped back to the items. No window is needed to build a menu.

#include <gtest/gtest.h>

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/webview2/menu_icon_bitmap.h"
#include "platform/engine/webview2/menu_item_text.h"
#include "platform/engine/webview2/menu_rendering.h"
#include "platform/os/win32/wide_text.h"

namespace orvanta::windows_backend {
namespace {

std::shared_ptr<MenuNode> node(MenuKind kind, std::string id, std::string text) {
  auto made = std::make_shared<MenuNode>();
  made->kind = kind;
  made->id = std::move(id);
  made->text = std::move(text);
  return made;
}

std::shared_ptr<MenuNode> predefined(PredefinedAction action, std::string text = {}) {
  auto made = node(MenuKind::Predefined, "p-" + std::string(predefined_action_name(action)),
                   text.empty() && action != PredefinedAction::Separator
                       ? std::string(predefined_action_name(action))
                       : text);
  made->action = action;
  return made;
}

// File menu: a plain item with an accelerator, a checked item, a disabled item, a separator, a
// submenu with predefined items (one Windows lacks), and an icon item.
std::shared_ptr<MenuNode> sample_menu() {
  auto open = node(MenuKind::MenuItem, "open", "&Open");
  open->accelerator = "CmdOrCtrl+O";
  auto wrap = node(MenuKind::Check, "wrap", "Word wrap");
  wrap->checked = true;
  auto print = node(MenuKind::MenuItem, "print", "Print");
  print->enabled = false;
  auto edit = node(MenuKind::Submenu, "edit", "Edit");
  auto find = node(MenuKind::MenuItem, "find", "Find");
  find->accelerator = "ctrl+shift+f";
  edit->items = {predefined(PredefinedAction::Copy), predefined(PredefinedAction::Services),
                 predefined(PredefinedAction::SelectAll, "Select everything"), find};
  auto logo = node(MenuKind::Icon, "logo", "Logo");
  logo->icon = Image(std::vector<std::uint8_t>(4 * 4 * 4, 0xFF), 4, 4);
  auto menu = node(MenuKind::Menu, "menu", "");
  menu->items = {open, wrap, print, predefined(PredefinedAction::Separator), edit, logo};
  return menu;
}

struct ReadItem {
  std::string text;
  UINT type = 0;
  UINT state = 0;
  UINT id = 0;
  HMENU submenu = nullptr;
  HBITMAP bitmap = nullptr;
};

ReadItem read_item(HMENU menu, int position) {
  wchar_t text[256] = {};
  MENUITEMINFOW info{};
  info.cbSize = sizeof info;
  info.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_ID | MIIM_SUBMENU | MIIM_STRING | MIIM_BITMAP;
  info.dwTypeData = text;
  info.cch = 255;
  EXPECT_TRUE(GetMenuItemInfoW(menu, static_cast<UINT>(position), TRUE, &info)) << position;
  return {to_utf8(text), info.fType, info.fState, info.wID, info.hSubMenu, info.hbmpItem};
}

struct Expected {
  const char* text;
  bool separator;
  bool checked;
  bool greyed;
  bool submenu;
  const char* item_id;  // what the command id maps back to; nullptr for no command
};

void expect_items(const RenderedMenu& rendered, HMENU menu, const std::vector<Expected>& expected) {
  ASSERT_EQ(GetMenuItemCount(menu), static_cast<int>(expected.size()));
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const Expected& want = expected[i];
    SCOPED_TRACE(want.text);
    const int position = static_cast<int>(i);
    const ReadItem item = read_item(menu, position);
    const UINT state = GetMenuState(menu, static_cast<UINT>(position), MF_BYPOSITION);
    EXPECT_EQ((item.type & MFT_SEPARATOR) != 0, want.separator);
    if (want.separator) continue;
    EXPECT_EQ(item.text, want.text);
    EXPECT_EQ((state & MF_CHECKED) != 0, want.checked);
    EXPECT_EQ((state & MF_GRAYED) != 0, want.greyed);
    EXPECT_EQ(item.submenu != nullptr, want.submenu);
    const MenuCommand* command = rendered.command(item.id);
    if (!want.item_id) {
      EXPECT_EQ(command, nullptr);
      continue;
    }
    ASSERT_NE(command, nullptr);
    EXPECT_EQ(command->item_id, want.item_id);
  }
}

TEST(MenuRendering, AMenuReadsBackItemByItemWithItsCommandIds) {
  const auto model = sample_menu();
  for (const MenuStyle style : {MenuStyle::Bar, MenuStyle::Popup}) {
    auto rendered = RenderedMenu::render(*model, style);
    ASSERT_TRUE(rendered) << rendered.error();
    const HMENU menu = rendered->handle();
    ASSERT_TRUE(IsMenu(menu));
    expect_items(*rendered, menu,
                 {
                     {"&Open\tCtrl+O", false, false, false, false, "open"},
                     {"Word wrap", false, true, false, false, "wrap"},
                     {"Print", false, false, true, false, "print"},
                     {"", true, false, false, false, nullptr},
                     {"Edit", false, false, false, true, nullptr},
                     {"Logo", false, false, false, false, "logo"},
                 });
    // Services has no place on Windows; Copy keeps Windows' wording, Select All the page's.
    const HMENU edit = GetSubMenu(menu, 4);
    expect_items(*rendered, edit,
                 {
                     {"&Copy\tCtrl+C", false, false, false, false, "p-Copy"},
                     {"Select everything", false, false, false, false, "p-SelectAll"},
                     {"Find\tCtrl+Shift+F", false, false, false, false, "find"},
                 });
    EXPECT_EQ(rendered->command(read_item(edit, 0).id)->action, PredefinedAction::Copy);
    EXPECT_EQ(rendered->command(read_item(edit, 0).id)->kind, MenuKind::Predefined);

    // Ids run from 1, one per item that can be chosen; 0 is what a popup answers for no choice.
    EXPECT_EQ(rendered->command_count(), 7u);
    EXPECT_EQ(rendered->command(0), nullptr);
    EXPECT_EQ(rendered->command(8), nullptr);

    const HBITMAP bitmap = read_item(menu, 5).bitmap;
    ASSERT_NE(bitmap, nullptr);
    BITMAP facts{};
    ASSERT_EQ(GetObjectW(bitmap, sizeof facts, &facts), static_cast<int>(sizeof facts));
    EXPECT_EQ(facts.bmWidth, GetSystemMetrics(SM_CXSMICON));
    EXPECT_EQ(facts.bmBitsPixel, 32);
  }
}

TEST(MenuRendering, EmptyMenusAndTooDeepMenus) {
  auto empty = RenderedMenu::render(*node(MenuKind::Menu, "m", ""), MenuStyle::Popup);
  ASSERT_TRUE(empty);
  EXPECT_EQ(GetMenuItemCount(empty->handle()), 0);

  // Submenus one inside the other, one level more than the limit.
  auto menu = node(MenuKind::Menu, "m", "");
  MenuNode* holder = menu.get();
  MenuNode* last_holder = nullptr;
  for (int level = 0; level <= kMaxMenuNesting; ++level) {
    holder->items.push_back(node(MenuKind::Submenu, "s" + std::to_string(level), "S"));
    last_holder = holder;
    holder = holder->items.back().get();
  }
  auto deep = RenderedMenu::render(*menu, MenuStyle::Bar);
  ASSERT_FALSE(deep);
  EXPECT_EQ(deep.error(), "menus nest deeper than 24 levels");
  last_holder->items.clear();
  const auto within = RenderedMenu::render(*menu, MenuStyle::Bar);
  EXPECT_TRUE(within) << (within ? "" : within.error());
}

TEST(MenuRendering, AcceleratorsInWindowsWords) {
  const struct {
    const char* given;
    const char* shown;
  } cases[] = {
      {"CmdOrCtrl+Shift+S", "Ctrl+Shift+S"},
      {"alt+f4", "Alt+F4"},
      {"Super+Space", "Win+Space"},
      {"Control+Plus", "Ctrl++"},
      {"Shift+ArrowUp", "Shift+Up"},
      {"CommandOrControl+Backquote", "Ctrl+`"},
      {"Option+PageDown", "Alt+PgDn"},
      {"Delete", "Del"},
      {"F12", "F12"},
  };
  for (const auto& each : cases) EXPECT_EQ(accelerator_text(each.given), each.shown) << each.given;
}

TEST(MenuRendering, PredefinedItemsWindowsHasAndLeavesOut) {
  using enum PredefinedAction;
  for (const auto action : {Copy, Cut, Paste, SelectAll, Undo, Redo, Minimize, Maximize, Hide, CloseWindow, Quit}) {
    EXPECT_EQ(predefined_support(action), PredefinedSupport::Shown) << predefined_action_name(action);
  }
  for (const auto action : {Fullscreen, HideOthers, ShowAll, About, Services}) {
    EXPECT_EQ(predefined_support(action), PredefinedSupport::LeftOut) << predefined_action_name(action);
  }
  EXPECT_EQ(predefined_support(Separator), PredefinedSupport::Separator);
}

TEST(MenuRendering, IconPixelsArePremultipliedAndAveraged) {
  // 2 x 2: opaque red, transparent green, half-transparent blue, opaque white.
  const Image image({0xFF, 0, 0, 0xFF, 0, 0xFF, 0, 0, 0, 0, 0xFF, 0x80, 0xFF, 0xFF, 0xFF, 0xFF}, 2, 2);
  // One target pixel per source pixel: BGRA, colour times alpha.
  EXPECT_EQ(menu_icon_pixels(image, 2), (std::vector<std::uint8_t>{0, 0, 0xFF, 0xFF, 0, 0, 0, 0,
                                                                   0x80, 0, 0, 0x80, 0xFF, 0xFF, 0xFF, 0xFF}));
  // All four in one: the transparent green lends no colour.
  EXPECT_EQ(menu_icon_pixels(image, 1), (std::vector<std::uint8_t>{0x60, 0x40, 0x80, 0xA0}));
  // Smaller images grow by repeating pixels.
  const Image red({0xFF, 0, 0, 0xFF}, 1, 1);
  EXPECT_EQ(menu_icon_pixels(red, 2), (std::vector<std::uint8_t>{0, 0, 0xFF, 0xFF, 0, 0, 0xFF, 0xFF,
                                                                 0, 0, 0xFF, 0xFF, 0, 0, 0xFF, 0xFF}));
  EXPECT_FALSE(create_menu_icon_bitmap(Image(std::vector<std::uint8_t>(), 0, 0), 16));
}

}  // namespace
}  // namespace orvanta::windows_backend
