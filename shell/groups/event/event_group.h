#pragma once
// The `event` group: pages listen, unlisten and emit (event_table.h). The listener's script runs in
// exactly the document that asked, and a listener counts only once that document has run it.

#include "bridge/events/event_registry.h"
#include "runtime/close_requests.h"
#include "runtime/open_windows.h"
#include "runtime/shell_plugin.h"

namespace orvanta {

struct EventGroupServices {
  EventRegistry& events;
  // Read on the loop's thread, when a removed close listener makes every window be looked at again.
  const OpenWindows& windows;
  CloseWatch close_watch;
};

ShellPlugin event_group(EventGroupServices services);

}  // namespace orvanta
