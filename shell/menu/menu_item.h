#pragma once
// The menu model: a menu holds items, a submenu is an item that holds items, and every node is a
// resource that pages hold by id. Nothing here draws a menu; a backend that can show menus renders
// this tree.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "image/image.h"
#include "resources/resource_table.h"
#include "support/result.h"

namespace orvanta {

// As pages name them in every call's `kind`.
enum class MenuKind { Menu, MenuItem, Predefined, Submenu, Check, Icon };

std::string_view menu_kind_name(MenuKind kind);
Result<MenuKind> parse_menu_kind(std::string_view name);

// The system actions a predefined item stands for.
enum class PredefinedAction {
  Separator, Copy, Cut, Paste, SelectAll, Undo, Redo, Minimize, Maximize, Fullscreen, Hide,
  HideOthers, ShowAll, CloseWindow, Quit, About, Services
};

std::string_view predefined_action_name(PredefinedAction action);
Result<PredefinedAction> parse_predefined_action(std::string_view name);

struct MenuNode : Resource {
  ResourceId rid = 0;  // the id its window's pages last received for it
  MenuKind kind = MenuKind::MenuItem;
  std::string id;
  std::string text;
  bool enabled = true;
  bool checked = false;                    // check items only
  std::optional<std::string> accelerator;
  std::optional<Image> icon;               // icon items only
  PredefinedAction action = PredefinedAction::Separator;  // predefined items only
  std::vector<std::shared_ptr<MenuNode>> items;           // menus and submenus only

  bool holds_items() const { return kind == MenuKind::Menu || kind == MenuKind::Submenu; }
  // Whether `node` is this node or lies anywhere below it.
  bool contains(const MenuNode& node) const;
};

// The items that may go into `parent`: a menu is never an item, and a submenu never goes into
// itself or into anything below it, so the tree stays a tree.
Result<void> check_insertable(const MenuNode& parent, const MenuNode& item);

}  // namespace orvanta
