/*
 * Carries out menu commands on trees of nodes held in the calling window's resource table.
 * run_menu_command turns away showing commands and payloads that are not objects, then builds one
 * MenuCall that lives for that call. Its run either makes a new tree, or finds the node named by
 * `rid` and `kind` and hands it to the command's handler. Item values go through item_of and
 * from_options, which call each other for nested items and register what they make. When the
 * answer is an error, the ids made during the call are closed before the rejection is returned.
 */
#include "menu/menu_commands.h"

#include <array>
#include <memory>
#include <optional>

#include "bridge/commands/command_arguments.h"
#include "bridge/text/json_text.h"
#include "image/image_resource.h"
#include "menu/accelerator.h"
#include "menu/menu_item.h"
#include "menu/menu_showing.h"

namespace orvanta {
namespace {

// Option objects may hold items that hold items; deeper trees than this are refused.
constexpr int kMaxMenuDepth = 32;

// These are turned away before their payload is looked at, so a malformed showing call gets the
// same answer as a well-formed one.
constexpr std::array<std::string_view, 5> kShowingCommands = {
    "popup", "set_as_app_menu", "set_as_window_menu", "set_as_help_menu_for_nsapp",
    "set_as_windows_menu_for_nsapp"};

template <std::size_t N>
bool listed(const std::array<std::string_view, N>& names, std::string_view command) {
  for (const auto name : names) {
    if (name == command) return true;
  }
  return false;
}

using Answer = Result<nlohmann::json>;

// A resource id inside a value that pages pass: an integer from 0 to 2^32 - 1.
std::optional<ResourceId> id_value(const nlohmann::json& value) {
  // Both signed and unsigned JSON integers pass this test, while 7.0 is a float and yields no id.
  if (!value.is_number_integer()) return std::nullopt;
  // The sign is tested on the signed value before the unsigned read below, so -1 is refused as
  // negative instead of being wrapped. 4294967296 then fails the range test, one past the largest
  // id.
  if (!value.is_number_unsigned() && value.get<std::int64_t>() < 0) return std::nullopt;
  if (value.get<std::uint64_t>() > UINT32_MAX) return std::nullopt;
  return value.get<ResourceId>();
}

// Only the shape is tested: [7, "Check"] is a pair, and so is [7, "anything"]. The kind name is
// parsed later by item_of, which can then report it under the right key.
bool is_pair(const nlohmann::json& value) {
  return value.is_array() && value.size() == 2 && id_value(value[0]) && value[1].is_string();
}

// One call against the calling window's table.
class MenuCall {
 public:
  // Keeps references and a view, not copies, so a call must not outlive the arguments it was built
  // from.
  MenuCall(std::string_view command, const InvokePayload& payload, ResourceTable& resources,
           const std::string& window_label)
      : command_(command), payload_(payload), resources_(resources), window_(window_label) {}

  // The two making commands come first because they carry no `rid`; the rest need an existing node
  // before they can start. A name that matches nothing here falls through to property, whose last
  // branch handles set_icon, so a new command needs its own test above that fallthrough.
  Answer run() {
    if (command_ == "new") return make_new();
    if (command_ == "create_default") return reference_with_id(default_menu());
    auto node = addressed();
    if (!node) return make_error(node.error());
    // `node` keeps shared ownership until run returns, so this reference stays valid while a
    // handler changes the tree.
    MenuNode& target = **node;
    if (command_ == "append") return add_items(target, std::nullopt);
    if (command_ == "prepend") return add_items(target, 0);
    if (command_ == "insert") {
      auto position = u32_argument(payload_, command_, "position");
      if (!position) return make_error(position.error());
      return add_items(target, *position);
    }
    if (command_ == "remove") return remove(target);
    if (command_ == "remove_at") return remove_at(target);
    if (command_ == "items") return items(target);
    if (command_ == "get") return get(target);
    return property(target);
  }

  // A call that fails takes back the ids it handed out, so a bad item deep in an options tree
  // leaves nothing behind.
  void discard_made() {
    // Nothing made by a failed call hangs in an older menu, because add_items inserts only after
    // every item has passed. Closing the ids is therefore enough, and a failure to close one does
    // not replace the error being reported.
    for (const ResourceId rid : made_) (void)resources_.close(window_, rid);
  }

 private:
  Answer make_new() {
    auto kind_name = string_argument(payload_, command_, "kind");
    if (!kind_name) return make_error(kind_name.error());
    auto kind = parse_menu_kind(*kind_name);
    if (!kind) return invalid("kind", kind.error());
    // run_menu_command has checked that the payload is an object.
    const nlohmann::json& arguments = std::get<nlohmann::json>(payload_);
    const auto found = arguments.find("options");
    // Static, so that `options` can refer to it after the choice below. A missing or null
    // `options` thus makes a node with default values.
    static const nlohmann::json kNoOptions = nlohmann::json::object();
    const nlohmann::json& options =
        found != arguments.end() && !found->is_null() ? *found : kNoOptions;
    auto node = from_options(options, *kind, 0);
    if (!node) return make_error(node.error());
    return reference_with_id(*node);
  }

  // The menu that a window shell offers by default: the usual application, edit and window menus.
  std::shared_ptr<MenuNode> default_menu() {
    // Each call makes a separate node, so the two CloseWindow items and the several separators
    // each get their own id.
    const auto item = [&](PredefinedAction action) {
      auto node = std::make_shared<MenuNode>();
      node->kind = MenuKind::Predefined;
      node->action = action;
      // Using the action's name as the text is what lets wears_action_name see later that the item
      // has not been renamed.
      node->text = action == PredefinedAction::Separator ? "" : predefined_action_name(action);
      register_node(node);
      return node;
    };
    // The items are arguments, so they are already registered when the submenu itself is; the
    // enclosing menu gets its id last.
    const auto submenu = [&](const char* text, std::vector<std::shared_ptr<MenuNode>> items) {
      auto node = std::make_shared<MenuNode>();
      node->kind = MenuKind::Submenu;
      node->text = text;
      node->items = std::move(items);
      register_node(node);
      return node;
    };
    using enum PredefinedAction;
    auto menu = std::make_shared<MenuNode>();
    menu->kind = MenuKind::Menu;
    menu->items = {
        submenu("File", {item(CloseWindow), item(Quit)}),
        submenu("Edit", {item(Undo), item(Redo), item(Separator), item(Cut), item(Copy),
                         item(Paste), item(Separator), item(SelectAll)}),
        submenu("View", {item(Fullscreen)}),
        submenu("Window", {item(Minimize), item(Maximize), item(Separator), item(CloseWindow)}),
        submenu("Help", {}),
    };
    register_node(menu);
    return menu;
  }

  void register_node(const std::shared_ptr<MenuNode>& node) {
    // The resource id has to exist before the text id, which is derived from it: a node added as
    // 12 without an id of its own becomes "menu-12". Recording the number in made_ is what allows
    // discard_made to undo the step, so new nodes should be registered only through here.
    node->rid = resources_.add(window_, node);
    made_.push_back(node->rid);
    if (node->id.empty()) node->id = "menu-" + std::to_string(node->rid);
  }

  Answer reference_with_id(const std::shared_ptr<MenuNode>& node) {
    return nlohmann::json::array({node->rid, node->id});
  }

  // May change the node's `rid`: menu_reference adds the node again when its id no longer leads to
  // it.
  nlohmann::json reference(const std::shared_ptr<MenuNode>& node) {
    return menu_reference(resources_, window_, node);
  }

  // The node that the call's `rid` and `kind` name.
  Result<std::shared_ptr<MenuNode>> addressed() {
    auto rid = u32_argument(payload_, command_, "rid");
    if (!rid) return make_error(rid.error());
    auto kind_name = string_argument(payload_, command_, "kind");
    if (!kind_name) return make_error(kind_name.error());
    auto kind = parse_menu_kind(*kind_name);
    if (!kind) return invalid("kind", kind.error());
    return node_of(*rid, *kind);
  }

  // The kind sent by the page must agree with the stored one, so a page holding a wrong idea of an
  // id gets an error instead of acting on another sort of node.
  Result<std::shared_ptr<MenuNode>> node_of(ResourceId rid, MenuKind kind) {
    auto node = resources_.get<MenuNode>(window_, rid);
    if (!node) return make_error(node.error());
    if ((*node)->kind != kind) {
      return make_error("resource id " + std::to_string(rid) + " is a " +
                        std::string(menu_kind_name((*node)->kind)) + ", not a " +
                        std::string(menu_kind_name(kind)));
    }
    return node;
  }

  // An item as pages pass it: a [rid, kind] pair of an existing item, or options for a new one.
  Result<std::shared_ptr<MenuNode>> item_of(const nlohmann::json& value, std::string_view key,
                                            int depth) {
    // A pair leads to the existing node itself, so the menu shares it with whoever else holds it;
    // an object makes a fresh node through from_options.
    if (is_pair(value)) {
      auto kind = parse_menu_kind(value[1].get<std::string>());
      if (!kind) return invalid(key, kind.error());
      return node_of(*id_value(value[0]), *kind);
    }
    if (value.is_object()) return from_options(value, std::nullopt, depth);
    return invalid(key, "invalid type: " + json_kind_text(value) +
                            ", expected a [rid, kind] pair or item options");
  }

  // A new node from its options. Without a kind, the options say which: `item` a predefined item,
  // `items` a submenu, `checked` a check item, `icon` an icon item, anything else a plain item.
  Result<std::shared_ptr<MenuNode>> from_options(const nlohmann::json& options,
                                                 std::optional<MenuKind> kind, int depth) {
    if (!options.is_object()) {
      return invalid("options", "invalid type: " + json_kind_text(options) + ", expected a map");
    }
    // Tested before any nested item is read, which bounds the recursion between item_of and
    // from_options. The root made by `new` is level 0 and items given to append start at 1, so
    // level 32 still passes and 33 is refused.
    if (depth > kMaxMenuDepth) {
      return invalid("options", "menu items nest deeper than " + std::to_string(kMaxMenuDepth) +
                                    " levels");
    }
    // Null counts as absent. The options are const, and indexing a const object with a missing key
    // is undefined, so each options[key] below must come after a successful has(key).
    const auto has = [&](const char* key) {
      return options.contains(key) && !options[key].is_null();
    };
    auto node = std::make_shared<MenuNode>();
    // The order of the tests decides when several keys are present: {"checked": true, "icon": 5}
    // makes a check item, and its icon is then not read. A kind passed by `new` overrides them
    // all.
    node->kind = kind ? *kind
                 : has("item")    ? MenuKind::Predefined
                 : has("items")   ? MenuKind::Submenu
                 : has("checked") ? MenuKind::Check
                 : has("icon")    ? MenuKind::Icon
                                  : MenuKind::MenuItem;
    const auto text_of = [&](const char* key) -> Result<std::string> {
      if (!options[key].is_string()) {
        return invalid(key, "invalid type: " + json_kind_text(options[key]) + ", expected a string");
      }
      return options[key].get<std::string>();
    };
    // An id left empty here is filled in by register_node.
    if (has("id")) {
      auto id = text_of("id");
      if (!id) return make_error(id.error());
      node->id = *id;
    }
    if (has("text")) {
      auto text = text_of("text");
      if (!text) return make_error(text.error());
      node->text = *text;
    }
    // Each key is paired with the field it fills, so both share one type check; an absent key
    // leaves the node's default, enabled and unchecked.
    for (const auto& [key, flag] : {std::pair{"enabled", &node->enabled},
                                    std::pair{"checked", &node->checked}}) {
      if (!has(key)) continue;
      if (!options[key].is_boolean()) {
        return invalid(key, "invalid type: " + json_kind_text(options[key]) + ", expected a boolean");
      }
      *flag = options[key].get<bool>();
    }
    if (has("accelerator")) {
      auto accelerator = text_of("accelerator");
      if (!accelerator) return make_error(accelerator.error());
      if (auto valid = validate_accelerator(*accelerator); !valid) return make_error(valid.error());
      node->accelerator = *accelerator;
    }
    // For other kinds the key is skipped without checking its value.
    if (node->kind == MenuKind::Icon && has("icon")) {
      auto icon = icon_of(options["icon"]);
      if (!icon) return make_error(icon.error());
      node->icon = std::move(icon).value();
    }
    if (node->kind == MenuKind::Predefined) {
      if (!has("item")) return invalid("item", "a predefined item needs its `item`");
      // Either the action's name, or an object whose one key is the name (with its own options).
      const nlohmann::json& item = options["item"];
      // "Copy" is taken as it stands, and {"About": {...}} gives "About"; the value under that key
      // is not read.
      const std::string name = item.is_string()                      ? item.get<std::string>()
                               : item.is_object() && item.size() == 1 ? item.begin().key()
                                                                      : std::string();
      auto action = parse_predefined_action(name);
      if (!action) return invalid("item", action.error());
      node->action = *action;
      // A text from the page wins. Otherwise the action's name is stored, which marks the item as
      // not renamed; a separator gets no text.
      if (!has("text") && *action != PredefinedAction::Separator) {
        node->text = predefined_action_name(*action);
      }
    }
    if (node->holds_items() && has("items")) {
      if (!options["items"].is_array()) {
        return invalid("items",
                       "invalid type: " + json_kind_text(options["items"]) + ", expected a sequence");
      }
      // Children are complete and registered before their parent. If the third one is bad, the
      // first two are already in made_ and are closed by discard_made.
      for (const nlohmann::json& value : options["items"]) {
        auto item = item_of(value, "items", depth + 1);
        if (!item) return make_error(item.error());
        if (auto fits = check_insertable(*node, **item); !fits) return make_error(fits.error());
        node->items.push_back(std::move(item).value());
      }
    }
    // Comes last so that a node whose options failed part way never receives an id.
    register_node(node);
    return node;
  }

  // Null is refused here like any other value that is not an id, so both callers deal with null
  // first: from_options treats it as absent, set_icon as a request to clear.
  Result<Image> icon_of(const nlohmann::json& value) {
    const auto rid = id_value(value);
    if (!rid) {
      return invalid("icon", "invalid type: " + json_kind_text(value) + ", expected an image rid");
    }
    auto image = resources_.get<ImageResource>(window_, *rid);
    if (!image) return make_error(image.error());
    return (*image)->image;
  }

  Answer add_items(MenuNode& menu, std::optional<std::size_t> position) {
    if (!menu.holds_items()) {
      return make_error("a menu item of kind " + std::string(menu_kind_name(menu.kind)) +
                        " holds no items");
    }
    // A position equal to the size is allowed and appends: with 3 items, 3 passes and 4 is
    // refused.
    if (position && *position > menu.items.size()) {
      return invalid("position", "position " + std::to_string(*position) +
                                     " is past the end of " + std::to_string(menu.items.size()) +
                                     " items");
    }
    auto list = json_argument(payload_, command_, "items");
    if (!list) return make_error(list.error());
    // A single item may come without its list.
    const bool single = !(*list)->is_array() || is_pair(**list);
    // A pair is itself an array, so [7, "Check"] has to be told apart from a list and wrapped as
    // [[7, "Check"]]. Two option objects in an array are not a pair, since the first element is no
    // id, and stay a list.
    const nlohmann::json values = single ? nlohmann::json::array({**list}) : **list;
    // Items are gathered here first and inserted together, so one bad item leaves the menu as it
    // was.
    std::vector<std::shared_ptr<MenuNode>> adding;
    for (const nlohmann::json& value : values) {
      auto item = item_of(value, "items", 1);
      if (!item) return make_error(item.error());
      if (auto fits = check_insertable(menu, **item); !fits) return make_error(fits.error());
      adding.push_back(std::move(item).value());
    }
    // The iterator is taken only now, and resolving the items has not touched menu.items, so the
    // position checked above still holds. Inserting the range at one spot keeps the page's order,
    // for prepend too.
    const auto at = position ? menu.items.begin() + static_cast<std::ptrdiff_t>(*position)
                             : menu.items.end();
    menu.items.insert(at, adding.begin(), adding.end());
    return nlohmann::json();
  }

  Answer remove(MenuNode& menu) {
    auto value = json_argument(payload_, command_, "item");
    if (!value) return make_error(value.error());
    // Options are refused before item_of sees them, because they would make a new node that cannot
    // be in this menu.
    if (!is_pair(**value)) return invalid("item", "expected a [rid, kind] pair");
    auto item = item_of(**value, "item", 1);
    if (!item) return make_error(item.error());
    for (auto it = menu.items.begin(); it != menu.items.end(); ++it) {
      // Compared by node, not by id, because a node can be added to the table again under another
      // number. Only the first match among the direct items goes, and its id stays open.
      if (it->get() == item->get()) {
        menu.items.erase(it);
        return nlohmann::json();
      }
    }
    return make_error("the item is not in this menu");
  }

  Answer remove_at(MenuNode& menu) {
    auto position = u32_argument(payload_, command_, "position");
    if (!position) return make_error(position.error());
    // Unlike insert, a position past the end is no error and answers null; with 3 items, 2 is the
    // last that removes anything.
    if (*position >= menu.items.size()) return nlohmann::json();
    // Holds the node across the erase, which may drop the menu's share of it, so that its
    // reference can still be built.
    auto removed = menu.items[*position];
    menu.items.erase(menu.items.begin() + static_cast<std::ptrdiff_t>(*position));
    return reference(removed);
  }

  Answer items(MenuNode& menu) {
    nlohmann::json list = nlohmann::json::array();
    for (const auto& item : menu.items) list.push_back(reference(item));
    return list;
  }

  Answer get(MenuNode& menu) {
    auto id = string_argument(payload_, command_, "id");
    if (!id) return make_error(id.error());
    // Looks at direct items only and stops at the first match; find_menu_item is the search that
    // goes down into submenus.
    for (const auto& item : menu.items) {
      if (item->id == *id) return reference(item);
    }
    return nlohmann::json();
  }

  // The text, enabled, checked, accelerator and icon of one node.
  Answer property(MenuNode& node) {
    // Kinds are judged by the stored node. Each setter checks its kind and value before assigning,
    // so a refused call leaves the node unchanged.
    const auto refuse = [&] {
      return make_error("a menu item of kind " + std::string(menu_kind_name(node.kind)) +
                        " has no such property for " + std::string(command_));
    };
    if (command_ == "text" || command_ == "set_text" || command_ == "is_enabled" ||
        command_ == "set_enabled") {
      if (node.kind == MenuKind::Menu) return refuse();
    }
    if (command_ == "text") return nlohmann::json(node.text);
    if (command_ == "is_enabled") return nlohmann::json(node.enabled);
    if (command_ == "set_text") {
      auto text = string_argument(payload_, command_, "text");
      if (!text) return make_error(text.error());
      node.text = *text;
      return nlohmann::json();
    }
    if (command_ == "set_enabled" || command_ == "set_checked") {
      const bool checking = command_ == "set_checked";
      if (checking && node.kind != MenuKind::Check) return refuse();
      const char* key = checking ? "checked" : "enabled";
      auto value = json_argument(payload_, command_, key);
      if (!value) return make_error(value.error());
      if (!(*value)->is_boolean()) {
        return invalid(key, "invalid type: " + json_kind_text(**value) + ", expected a boolean");
      }
      (checking ? node.checked : node.enabled) = (*value)->get<bool>();
      return nlohmann::json();
    }
    if (command_ == "is_checked") {
      if (node.kind != MenuKind::Check) return refuse();
      return nlohmann::json(node.checked);
    }
    if (command_ == "set_accelerator") {
      if (node.kind != MenuKind::MenuItem && node.kind != MenuKind::Check &&
          node.kind != MenuKind::Icon) {
        return refuse();
      }
      // The outer result tells of a bad argument, the inner optional of an absent text. An absent
      // one skips validation and clears the accelerator when assigned below.
      auto accelerator = optional_string_argument(payload_, command_, "accelerator");
      if (!accelerator) return make_error(accelerator.error());
      if (*accelerator) {
        if (auto valid = validate_accelerator(**accelerator); !valid) {
          return make_error(valid.error());
        }
      }
      node.accelerator = *accelerator;
      return nlohmann::json();
    }
    // set_icon
    if (node.kind != MenuKind::Icon) return refuse();
    auto value = json_argument(payload_, command_, "icon");
    if (!value) return make_error(value.error());
    if ((*value)->is_null()) {
      node.icon.reset();
      return nlohmann::json();
    }
    auto icon = icon_of(**value);
    if (!icon) return make_error(icon.error());
    node.icon = std::move(icon).value();
    return nlohmann::json();
  }

  Error invalid(std::string_view key, const std::string& detail) const {
    return argument_error(command_, key, detail);
  }

  std::string_view command_;
  const InvokePayload& payload_;
  ResourceTable& resources_;
  const std::string& window_;
  // Ids handed out by this call, in order of registration; used only when the call fails.
  std::vector<ResourceId> made_;
};

}  // namespace

InvokeOutcome run_menu_command(std::string_view command, const InvokePayload& payload,
                               ResourceTable& resources, const std::string& window_label) {
  if (listed(kShowingCommands, command)) {
    return InvokeOutcome::rejected_text(std::string(command) + " is not supported on this platform");
  }
  // Must come before MenuCall is run, since make_new reads the JSON alternative of the payload
  // without testing for it.
  if (!std::holds_alternative<nlohmann::json>(payload) ||
      !std::get<nlohmann::json>(payload).is_object()) {
    return InvokeOutcome::rejected_text("invalid args for command `" + std::string(command) +
                                        "`: expected an argument object");
  }
  MenuCall call(command, payload, resources, window_label);
  auto answer = call.run();
  if (!answer) {
    call.discard_made();
    return InvokeOutcome::rejected_text(answer.error());
  }
  return InvokeOutcome::resolved(*answer);
}

}  // namespace orvanta
