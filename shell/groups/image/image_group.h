#pragma once
// The `image` group: images in the calling window's resource table (image/image_commands.h).

#include "resources/resource_table.h"
#include "runtime/shell_plugin.h"

namespace orvanta {

// The table outlives every request.
ShellPlugin image_group(ResourceTable& resources);

}  // namespace orvanta
