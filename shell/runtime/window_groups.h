#pragma once
// The `window` and `webview` groups: queries about open windows and their web views, answered from
// what the platform reports at the time of asking, and the title bar's maximise toggle and the
// developer-tools toggle. Answers follow the shapes of bridge/commands/builtin_commands.h.

#include "platform/platform.h"
#include "runtime/open_windows.h"
#include "runtime/shell_plugin.h"
#include "support/event_loop.h"

namespace orvanta {

struct WindowGroupServices {
  EventLoop& loop;
  platform::Platform& platform;
  const OpenWindows& windows;
};

ShellPlugin window_group(WindowGroupServices services);
ShellPlugin webview_group(WindowGroupServices services);

}  // namespace orvanta
