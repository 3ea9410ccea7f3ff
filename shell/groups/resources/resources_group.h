#pragma once
// The `resources` group: closes what a page holds by id in the calling window's table.

#include "resources/resource_table.h"
#include "runtime/shell_plugin.h"

namespace orvanta {

// The table outlives every request.
ShellPlugin resources_group(ResourceTable& resources);

}  // namespace orvanta
