#pragma once
// The `window` and `webview` groups: queries about open windows and their web views, answered from
// what the platform reports at the time of asking, and the title bar's maximise toggle and the
// developer-tools toggle. Their commands are the rows of window_table.h.
//
// Every command of both groups also takes the target's `label`; without one it works on the
// calling window (or web view), as the drag region's maximise toggle expects.

#include "platform/platform.h"
#include "runtime/open_windows.h"
#include "runtime/shell_plugin.h"

namespace orvanta {

struct WindowGroupServices {
  platform::Platform& platform;
  const OpenWindows& windows;
};

// What the handlers of either group use.
struct WindowGroup {
  WindowGroupServices services;
  // The webview group: labels name web views (each window holds one web view of its label).
  bool webview = false;
};

ShellPlugin window_group(WindowGroupServices services);
ShellPlugin webview_group(WindowGroupServices services);

}  // namespace orvanta
