#pragma once
// The window shell's built-in command groups, registered in this order, each over the few services
// its handlers use. Their commands are the rows of each group's table (builtin_tables.h lists them).

#include <memory>
#include <vector>

#include "bridge/events/event_registry.h"
#include "bridge/transports/channel_data_queue.h"
#include "context/app_context.h"
#include "platform/platform.h"
#include "resources/resource_table.h"
#include "runtime/open_windows.h"
#include "runtime/shell_plugin.h"
#include "support/event_loop.h"

namespace orvanta {

// Everything some built-in group uses; each group is handed only its own few of them.
struct BuiltinGroupServices {
  const AppContext& context;
  EventLoop& loop;
  platform::Platform& platform;
  EventRegistry& events;
  ResourceTable& resources;
  const OpenWindows& windows;
};

std::vector<ShellPlugin> builtin_groups(const BuiltinGroupServices& services);
// Answers the page's fetch of streamed payloads that wait in the queue.
ShellPlugin channel_group(std::shared_ptr<ChannelDataQueue> queue);

}  // namespace orvanta
