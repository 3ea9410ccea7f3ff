#pragma once
// The arguments of the `event` group's four commands, taken out of a page's payload. A name that
// breaks the rule and a malformed target are refused here, before they come near a script.

#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "bridge/requests/command_request.h"
#include "bridge/events/event_target.h"
#include "support/result.h"

namespace orvanta {

struct ListenArguments {
  std::string event;
  EventTarget target;
  std::uint32_t handler = 0;
};

struct UnlistenArguments {
  std::string event;
  std::uint32_t event_id = 0;
};

// emit has no target; emit_to has one. An absent payload is null.
struct EmitArguments {
  std::string event;
  std::optional<EventTarget> target;
  nlohmann::json payload;
};

Result<ListenArguments> listen_arguments(const InvokePayload& payload);
Result<UnlistenArguments> unlisten_arguments(const InvokePayload& payload);
Result<EmitArguments> emit_arguments(const InvokePayload& payload, bool with_target);

}  // namespace orvanta
