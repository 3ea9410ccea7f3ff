#pragma once
// The `window` and `webview` groups: queries about open windows and their web views, answered from
// what the platform reports at the time of asking, and the title bar's maximise toggle and the
// developer-tools toggle. Answers follow the shapes of bridge/commands/builtin_commands.h.

#include "runtime/shell_plugin.h"

namespace orvanta {

ShellPlugin window_group();
ShellPlugin webview_group();

}  // namespace orvanta
