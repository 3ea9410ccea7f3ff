#pragma once
// The built-in `path` group: its commands on the running system's path rules and folders, and the
// page script that gives pages the separator and delimiter without a call.

#include "context/app_context.h"
#include "context/folder_kind.h"
#include "runtime/shell_plugin.h"

namespace orvanta {

// The folders belong to the platform, which outlives the group.
ShellPlugin path_group(const AppContext& context, const BaseFolderSource& folders);

}  // namespace orvanta
