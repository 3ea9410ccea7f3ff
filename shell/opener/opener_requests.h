#pragma once
// One opener command as it arrives: its arguments taken from the payload, its scope looked up
// where it has one, the command run, and the outcome the page receives.

#include <functional>
#include <string_view>

#include "bridge/requests/command_request.h"
#include "bridge/requests/invoke_outcome.h"
#include "opener/opener_scope.h"
#include "opener/system_hand_off.h"
#include "support/result.h"
#include "support/stop_request.h"

namespace orvanta {

// The effective scope of the request being run; asked for only by the commands that check one.
using OpenerScopeLookup = std::function<Result<OpenerScope>()>;

// For a command of the opener's table (opener_table.h). Resolves with null, or rejects with the argument
// error, the scope's decoding error or the command's own failure text. A stop request ends a
// hand-off's wait early.
InvokeOutcome run_opener_command(std::string_view command, const InvokePayload& payload,
                                 const OpenerScopeLookup& scope, const SystemHandOff& system,
                                 StopToken stop = {});

}  // namespace orvanta
