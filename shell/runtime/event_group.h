#pragma once
// The `event` group: pages listen, unlisten and emit. The commands run on the worker pool; the
// listener's script runs in exactly the document that asked, and a listener counts only once that
// document has run it.

#include "runtime/shell_plugin.h"

namespace orvanta {

ShellPlugin event_group();

}  // namespace orvanta
