#pragma once
// What differs between the shipped program and the end-to-end test program: the configuration it
// carries, how the engine presents its windows and which handler takes the bare commands. Each
// executable links exactly one definition of these (and of make_shell_config()); the start-up path
// is the same for both.

#include "bridge/requests/command_request.h"
#include "platform/platform.h"

namespace orvanta {

platform::PlatformOptions variant_platform_options();

// The handler installed for the program's own (bare) commands: handle_command in the shipped
// program; the test program tries its test commands first.
CommandHandler variant_command_handler();

}  // namespace orvanta
