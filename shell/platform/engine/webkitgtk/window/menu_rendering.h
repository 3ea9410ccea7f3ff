#pragma once
// Menus drawn by GTK from the menu model: a tree of GtkMenuItems built once from the tree as it is
// when the menu is set or popped up. A chosen item reaches its window's MenuChoices after GTK has
// closed the menu, from the main loop, so whatever the choice sets off (drawing the bar again, a
// new popup) never runs inside GTK's own handling of the menu.

#include <gtk/gtk.h>

#include <functional>
#include <memory>
#include <string>

#include "menu/menu_item.h"
#include "support/result.h"

namespace orvanta::webkit_backend {

inline constexpr int kMaxMenuNesting = 24;

// Where a window's chosen items go. The window clears it when it goes, so a choice still on its
// way then does nothing.
struct MenuChoices {
  std::function<void(const std::string& item_id)> on_item;
  std::function<void(PredefinedAction action)> on_predefined;
};

enum class MenuStyle { Bar, Popup };

// A menu bar (a GtkMenuBar) or a popup (a GtkMenu), floating; the caller sinks or packs it. Its
// items' accelerators go into `accelerators` (the window's) for a bar, and are only shown in a popup.
Result<GtkWidget*> render_menu(const MenuNode& menu, MenuStyle style, GtkAccelGroup* accelerators,
                               const std::shared_ptr<MenuChoices>& choices);

}  // namespace orvanta::webkit_backend
