#pragma once
// The `menu` group: the menu model's commands over the calling window's resource table, and the
// showing commands that a platform which shows menus carries out (a window's menu bar, popups).
// When the user activates an item, the window's pages receive "orvanta://menu-event" with the
// item's id as the payload.

#include <string>

#include "bridge/events/event_registry.h"
#include "runtime/shell_plugin.h"

namespace orvanta {

ShellPlugin menu_group();

void emit_menu_event(const EventRegistry& registry, const std::string& window_label,
                     const std::string& item_id);

}  // namespace orvanta
