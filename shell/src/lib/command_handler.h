#pragma once
// The program's own commands: one, `greet`.

#include <string>
#include <string_view>

#include "bridge/command_request.h"
#include "support/result.h"

namespace orvanta {

// Takes `greet` and answers it; every other name is left to the dispatcher.
bool handle_command(CommandRequest request);

// "Hello, <name>! You've been greeted from C++!"; the name goes in as it came.
std::string greet(std::string_view name);

// The string argument `key` of `command` from a call's payload; the failure text is the whole
// rejection the page receives ("invalid args `name` for command `greet`: ...").
Result<std::string> string_argument(const InvokePayload& payload, std::string_view command,
                                    std::string_view key);

}  // namespace orvanta
