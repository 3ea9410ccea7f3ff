#pragma once
// The shape through which commands reach their owners, the program's handler for bare command
// names and each plugin's handler for "plugin:" + name + "|" + command, is the bridge's
// CommandHandler: it takes the request and says whether it took it.

#include "bridge/requests/command_request.h"

namespace orvanta {

// The launcher's default: takes nothing, so every bare command is "not found".
inline bool handle_no_command(CommandRequest&&) {
  return false;
}

}  // namespace orvanta
