#pragma once
// The program's own commands: one, `greet`.

#include <string>
#include <string_view>

#include "bridge/requests/command_request.h"

namespace orvanta {

// Takes `greet` and answers it; every other name is left to the dispatcher.
bool handle_command(CommandRequest&& request);

// "Hello, <name>! You've been greeted from C++!"; the name goes in as it came.
std::string greet(std::string_view name);

}  // namespace orvanta
