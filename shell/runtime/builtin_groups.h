#pragma once
// The window shell's built-in command groups, registered in this order. Their commands arrive with
// the features that use them; today they are named groups with a setup step.

#include <vector>

#include "runtime/shell_plugin.h"

namespace orvanta {

// The channel group answers the fetch of streamed data; its name cannot clash with a plugin's.
inline constexpr const char* kChannelPluginName = "__CHANNEL__";

std::vector<ShellPlugin> builtin_groups();
ShellPlugin channel_group();

}  // namespace orvanta
