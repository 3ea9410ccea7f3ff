#pragma once
// The built-in `path` group: its commands (path_table.h) on the running system's path rules and
// folders, and the page script that gives pages the separator and delimiter without a call.

#include <string>

#include "context/app_context.h"
#include "context/folder_kind.h"
#include "path/path_rules.h"
#include "runtime/shell_plugin.h"

namespace orvanta {

// What the handlers use; the folders belong to the platform, which outlives the group.
struct PathGroup {
  PathRules rules;
  const BaseFolderSource& folders;
  std::string identifier;
};

ShellPlugin path_group(const AppContext& context, const BaseFolderSource& folders);

}  // namespace orvanta
