#pragma once
// The `menu` group (menu_table.h): the menu model's commands over the calling window's resource
// table, and the showing commands that a platform which shows menus carries out (a window's menu
// bar, popups).
// When the user activates an item, the window's pages receive "orvanta://menu-event" with the
// item's id as the payload.

#include <string>

#include "bridge/events/event_registry.h"
#include "platform/platform.h"
#include "resources/resource_table.h"
#include "runtime/open_windows.h"
#include "runtime/shell_plugin.h"

namespace orvanta {

struct MenuGroupServices {
  platform::Platform& platform;
  ResourceTable& resources;
  const EventRegistry& events;
  const OpenWindows& windows;
};

// Listens for the platform's item activations from the time it is built.
ShellPlugin menu_group(MenuGroupServices services);

void emit_menu_event(const EventRegistry& registry, const std::string& window_label,
                     const std::string& item_id);

}  // namespace orvanta
