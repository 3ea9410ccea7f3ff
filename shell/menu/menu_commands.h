#pragma once
// The menu group's commands over the calling window's resource table. Every call names its node by
// `rid` and `kind`; items travel as [rid, kind] pairs, or as option objects that make new items.
//
//   new {kind, options}, create_default        -> [rid, id]
//   append / prepend {rid, kind, items}, insert {..., position}, remove {..., item}
//   remove_at {rid, kind, position}            -> [rid, kind] of the removed item, or null
//   items {rid, kind}                          -> [[rid, kind], ...]
//   get {rid, kind, id}                        -> [rid, kind] of the direct item, or null
//   text / set_text {text}, is_enabled / set_enabled {enabled}, is_checked / set_checked {checked}
//   set_accelerator {accelerator: text or null}, set_icon {icon: image rid or null}
// Showing a menu (popup, and setting it as a window's or the application's menu) is the platform's:
// the menu group takes popup and set_as_window_menu to a platform that shows menus
// (menu_showing.h), and every showing command that reaches this function is refused as not
// supported.

#include <string>
#include <string_view>

#include "bridge/requests/command_request.h"
#include "bridge/requests/invoke_outcome.h"
#include "resources/resource_table.h"

namespace orvanta {

// The command is one of the menu group's table (groups/menu/menu_table.h).
InvokeOutcome run_menu_command(std::string_view command, const InvokePayload& payload,
                               ResourceTable& resources, const std::string& window_label);

}  // namespace orvanta
