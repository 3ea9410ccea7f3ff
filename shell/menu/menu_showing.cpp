/*
 * Reads a page's request to show a menu into a MenuShowing, and offers two helpers for menu trees.
 * read_menu_showing checks the payload, finds the node in the calling window's table, tests its
 * kind against the command, and reads a point for popups only. menu_reference keeps a node
 * reachable by id, and find_menu_item searches below a menu by text id.
 */
#include "menu/menu_showing.h"

#include <cmath>

#include "bridge/commands/command_arguments.h"
#include "bridge/text/json_text.h"

namespace orvanta {
namespace {

// The payload must already be known to hold an object. A missing or null `at` is a success with an
// empty optional, kept apart from an error.
Result<std::optional<MenuPoint>> point_argument(const InvokePayload& payload, std::string_view command) {
  const auto& arguments = std::get<nlohmann::json>(payload);
  const auto found = arguments.find("at");
  if (found == arguments.end() || found->is_null()) return std::optional<MenuPoint>();
  const nlohmann::json& at = *found;
  const auto invalid = [&](const std::string& detail) { return argument_error(command, "at", detail); };
  if (!at.is_object()) return invalid("invalid type: " + json_kind_text(at) + ", expected a position");
  const auto type = at.find("type");
  // The string test has to precede get<std::string>, which throws on other types.
  if (type == at.end() || !type->is_string() ||
      (type->get<std::string>() != "Logical" && type->get<std::string>() != "Physical")) {
    return invalid("a position's `type` is \"Logical\" or \"Physical\"");
  }
  MenuPoint point;
  point.logical = type->get<std::string>() == "Logical";
  // Integers are accepted as well: {"type": "Logical", "x": 10, "y": 20.5} gives logical true, x
  // 10.0 and y 20.5.
  for (const auto& [key, value] : {std::pair{"x", &point.x}, std::pair{"y", &point.y}}) {
    const auto coordinate = at.find(key);
    if (coordinate == at.end() || !coordinate->is_number() || !std::isfinite(coordinate->get<double>())) {
      return invalid(std::string("a position's `") + key + "` is a finite number");
    }
    *value = coordinate->get<double>();
  }
  return std::optional<MenuPoint>(point);
}

}  // namespace

bool is_menu_showing_command(std::string_view command) {
  return command == "popup" || command == "set_as_window_menu";
}

Result<MenuShowing> read_menu_showing(std::string_view command, const InvokePayload& payload,
                                      const ResourceTable& resources, const std::string& calling_window) {
  if (!std::holds_alternative<nlohmann::json>(payload) || !std::get<nlohmann::json>(payload).is_object()) {
    return make_error("invalid args for command `" + std::string(command) + "`: expected an argument object");
  }
  MenuShowing showing;
  showing.popup = command == "popup";
  auto rid = u32_argument(payload, command, "rid");
  if (!rid) return make_error(rid.error());
  auto kind_name = string_argument(payload, command, "kind");
  if (!kind_name) return make_error(kind_name.error());
  auto kind = parse_menu_kind(*kind_name);
  if (!kind) return argument_error(command, "kind", kind.error());
  auto node = resources.get<MenuNode>(calling_window, *rid);
  if (!node) return make_error(node.error());
  if ((*node)->kind != *kind) {
    return make_error("resource id " + std::to_string(*rid) + " is a " +
                      std::string(menu_kind_name((*node)->kind)) + ", not a " +
                      std::string(menu_kind_name(*kind)));
  }
  // A Submenu therefore passes for popup but not for set_as_window_menu.
  const bool fits = showing.popup ? (*node)->holds_items() : (*node)->kind == MenuKind::Menu;
  if (!fits) {
    return make_error(std::string(command) + " takes " + (showing.popup ? "a Menu or a Submenu" : "a Menu") +
                      ", not a " + std::string(menu_kind_name((*node)->kind)));
  }
  showing.menu = std::move(node).value();
  auto window = optional_string_argument(payload, command, "window");
  if (!window) return make_error(window.error());
  // The menu was looked up under the calling window even if another label is given here; the label
  // is not checked against existing windows.
  showing.window = window->value_or(calling_window);
  if (showing.popup) {
    auto at = point_argument(payload, command);
    if (!at) return make_error(at.error());
    showing.at = *at;
  }
  return showing;
}

nlohmann::json menu_reference(ResourceTable& resources, const std::string& window,
                              const std::shared_ptr<MenuNode>& node) {
  auto held = resources.get<MenuNode>(window, node->rid);
  // The id may be closed or lead to another node. If 7 no longer finds this node, it is added
  // again and the new number replaces 7 in `rid`.
  if (!held || held->get() != node.get()) node->rid = resources.add(window, node);
  return nlohmann::json::array({node->rid, menu_kind_name(node->kind)});
}

MenuNode* find_menu_item(MenuNode& menu, std::string_view id) {
  // Each item is tested before its own items, and those before its next sibling: File, Open inside
  // File, then Edit. The starting menu itself is not tested. The pointer shares no ownership, so
  // the tree must outlive its use.
  for (const auto& item : menu.items) {
    if (item->id == id) return item.get();
    if (MenuNode* below = find_menu_item(*item, id)) return below;
  }
  return nullptr;
}

}  // namespace orvanta
