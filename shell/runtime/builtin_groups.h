#pragma once
// The window shell's built-in command groups, registered in this order. Their commands arrive with
// the features that use them; today they are named groups with a setup step.

#include <vector>

#include "runtime/shell_plugin.h"

namespace orvanta {

std::vector<ShellPlugin> builtin_groups();
ShellPlugin channel_group();

}  // namespace orvanta
