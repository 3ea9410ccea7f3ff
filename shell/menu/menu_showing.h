#pragma once
// What a page asks for when it shows a menu: `set_as_window_menu {rid, kind, window}` makes a menu
// a window's menu bar, `popup {rid, kind, window, at}` opens a menu or submenu at a point of the
// window. Reading the request is portable; showing the menu is the platform's.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "bridge/requests/command_request.h"
#include "menu/menu_item.h"
#include "resources/resource_table.h"
#include "support/result.h"

namespace orvanta {

// A point as the dpi classes send it: logical pixels scale with the window, physical ones do not.
struct MenuPoint {
  double x = 0;
  double y = 0;
  bool logical = false;
  bool operator==(const MenuPoint&) const = default;
};

struct MenuShowing {
  bool popup = false;  // otherwise the window's menu bar
  std::shared_ptr<MenuNode> menu;
  std::string window;             // the label; the calling window's when the page names none
  std::optional<MenuPoint> at;    // popups only; none: where the pointer is
};

// The two commands that a platform which shows menus can carry out everywhere.
bool is_menu_showing_command(std::string_view command);

// Reads the request against the calling window's table: the menu must be the calling window's,
// a Menu for the menu bar, a Menu or Submenu for a popup.
Result<MenuShowing> read_menu_showing(std::string_view command, const InvokePayload& payload,
                                      const ResourceTable& resources, const std::string& calling_window);

// The [rid, kind] pair by which the window's pages reach the node; one whose id they closed is
// added to the window's table again.
nlohmann::json menu_reference(ResourceTable& resources, const std::string& window,
                              const std::shared_ptr<MenuNode>& node);

// The first item of the tree, in the order it is drawn, that bears the id; nullptr when none.
MenuNode* find_menu_item(MenuNode& menu, std::string_view id);

}  // namespace orvanta
