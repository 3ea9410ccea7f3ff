#pragma once
// The built-in groups whose commands work on the calling window's resource table: `resources`
// (close) and `image` (the `menu` group has a file of its own), and the application group's
// default-icon query.

#include <string>

#include "bridge/requests/invoke_outcome.h"
#include "context/app_context.h"
#include "resources/resource_table.h"
#include "runtime/shell_plugin.h"

namespace orvanta {

// The table outlives every request.
ShellPlugin resources_group(ResourceTable& resources);
ShellPlugin image_group(ResourceTable& resources);

// Adds the default window icon to the window's table as an image and answers its id; null when
// the context has no default icon.
InvokeOutcome default_window_icon_answer(const AppContext& context, ResourceTable& resources,
                                         const std::string& window_label);

}  // namespace orvanta
