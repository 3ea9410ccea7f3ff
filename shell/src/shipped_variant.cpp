// The shipped program: the compiled-in configuration, real windows on the user's display.

#include "context/shell_config.h"
#include "lib/build_variant.h"
#include "lib/command_handler.h"

namespace orvanta {

ShellConfig make_shell_config() { return shipped_shell_config(ORVANTA_REMOTE_ORIGIN); }

platform::PlatformOptions variant_platform_options() { return {}; }

CommandHandler variant_command_handler() { return handle_command; }

}  // namespace orvanta
