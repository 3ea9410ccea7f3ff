/*
 * Translates menu kinds and predefined actions to and from the names pages use, and guards the
 * shape of the menu tree. Name lookups scan small constant tables, and an unknown name becomes an
 * error that quotes it. The insertion check relies on the recursive containment search to refuse
 * cycles.
 */
#include "menu/menu_item.h"

#include <array>
#include <utility>

namespace orvanta {
namespace {

constexpr std::array<std::pair<std::string_view, MenuKind>, 6> kKinds = {{
    {"Menu", MenuKind::Menu},
    {"MenuItem", MenuKind::MenuItem},
    {"Predefined", MenuKind::Predefined},
    {"Submenu", MenuKind::Submenu},
    {"Check", MenuKind::Check},
    {"Icon", MenuKind::Icon},
}};

// Indexed by the enum's numeric value in both directions, so the order must match
// PredefinedAction: Paste is 3 and kActions[3] is "Paste". A reordering on one side alone would
// swap actions silently.
constexpr std::array<std::string_view, 17> kActions = {
    "Separator", "Copy",       "Cut",        "Paste",   "SelectAll",   "Undo",
    "Redo",      "Minimize",   "Maximize",   "Fullscreen", "Hide",     "HideOthers",
    "ShowAll",   "CloseWindow", "Quit",      "About",   "Services"};

}  // namespace

std::string_view menu_kind_name(MenuKind kind) {
  for (const auto& [name, known] : kKinds) {
    if (known == kind) return name;
  }
  return {};
}

Result<MenuKind> parse_menu_kind(std::string_view name) {
  for (const auto& [known, kind] : kKinds) {
    if (known == name) return kind;
  }
  return make_error("unknown menu item kind \"" + std::string(name) + "\"");
}

std::string_view predefined_action_name(PredefinedAction action) {
  return kActions[static_cast<std::size_t>(action)];
}

Result<PredefinedAction> parse_predefined_action(std::string_view name) {
  for (std::size_t i = 0; i < kActions.size(); ++i) {
    if (kActions[i] == name) return static_cast<PredefinedAction>(i);
  }
  return make_error("unknown predefined menu item \"" + std::string(name) + "\"");
}

bool MenuNode::contains(const MenuNode& node) const {
  // Identity is by address, so two nodes with equal ids or texts stay distinct.
  if (this == &node) return true;
  for (const auto& item : items) {
    if (item->contains(node)) return true;
  }
  return false;
}

Result<void> check_insertable(const MenuNode& parent, const MenuNode& item) {
  if (!parent.holds_items()) {
    return make_error("a menu item of kind " + std::string(menu_kind_name(parent.kind)) +
                      " holds no items");
  }
  if (item.kind == MenuKind::Menu) return make_error("a menu cannot be an item of another menu");
  // The search starts at the item, not the parent: if the parent lies below the item, inserting
  // would close a loop and make recursive walks endless.
  if (item.contains(parent)) {
    return make_error("a submenu cannot be put into itself or into one of its own items");
  }
  return {};
}

}  // namespace orvanta
