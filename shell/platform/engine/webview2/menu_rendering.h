#pragma once
// A menu of the model drawn as a Win32 menu: a menu bar (CreateMenu) for a window or a popup menu
// (CreatePopupMenu), with popup menus for its submenus. Items carry their text with the accelerator
// after a tab, their enabled and checked state and, for icon items, a bitmap of their image. Each
// item that can be chosen gets a command id, from 1 up, that the rendering maps back to the item;
// ids stay what they are for as long as the rendering lives. The tree is read during rendering
// only; the rendering owns its menus and bitmaps.

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "menu/menu_item.h"
#include "platform/engine/webview2/menu_icon_bitmap.h"
#include "support/result.h"

namespace orvanta::windows_backend {

struct MenuDestroy {
  void operator()(HMENU menu) const { DestroyMenu(menu); }
};
using UniqueMenu = std::unique_ptr<std::remove_pointer_t<HMENU>, MenuDestroy>;

// What a command id of a rendering stands for.
struct MenuCommand {
  std::string item_id;
  MenuKind kind = MenuKind::MenuItem;
  PredefinedAction action = PredefinedAction::Separator;  // predefined items only
};

enum class MenuStyle { Bar, Popup };

// WM_COMMAND carries a menu's command id in 16 bits.
inline constexpr std::size_t kMaxMenuCommands = 0xFFFF;
// Submenus within submenus deeper than this cannot be used by anyone and are refused rather than
// drawn; Wine's menus stop at 30 levels, counted its own way, so the bound stays well below.
inline constexpr int kMaxMenuNesting = 24;

class RenderedMenu {
 public:
  // Fails for a tree of more commands or deeper nesting than the limits, or when the system has no
  // more menus to give; nothing is left behind then.
  static Result<RenderedMenu> render(const MenuNode& menu, MenuStyle style);

  HMENU handle() const { return menu_.get(); }
  // nullptr for an id this rendering did not give.
  const MenuCommand* command(UINT id) const;
  std::size_t command_count() const { return commands_.size(); }

  // For a window that destroys its menu with itself: the rendering no longer destroys the menu,
  // and keeps the bitmaps the menu draws until it goes.
  void give_up_menu() { (void)menu_.release(); }

 private:
  Result<void> add_items(HMENU target, const MenuNode& menu, int depth);
  Result<void> add_item(HMENU target, const MenuNode& item, int depth);

  // Bitmaps first, so that they outlive the menu that draws them.
  std::vector<UniqueBitmap> bitmaps_;
  UniqueMenu menu_;
  std::vector<MenuCommand> commands_;
};

}  // namespace orvanta::windows_backend
