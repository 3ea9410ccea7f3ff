#pragma once
// The link opener as the window shell sees it: a plugin named "opener" whose commands
// (opener_table.h) run on the worker pool and answer through the event loop, and whose page script
// turns link clicks into calls of open_url.

#include "opener/system_hand_off.h"
#include "runtime/shell_plugin.h"

namespace orvanta {

inline constexpr const char* kOpenerPluginName = "opener";

ShellPlugin opener_plugin(SystemHandOff system);

}  // namespace orvanta
