/*
 * Turns the payloads of the listen, unlisten and emit commands into typed arguments. Each parser
 * takes its keys in a fixed order and returns at the first that fails, so a page with several bad
 * keys hears only of the first. The helpers for the event name and the target are shared, and the
 * command's name is passed down for use in the error.
 */
#include "bridge/events/event_arguments.h"

#include "bridge/bridge_names.h"
#include "bridge/commands/command_arguments.h"
#include "bridge/events/event_name.h"

namespace orvanta {
namespace {

// Two failures are possible: the key cannot be read as a string, whose error passes through
// unchanged, or the name breaks the character rule.
Result<std::string> event_name_argument(const InvokePayload& payload, std::string_view command) {
  auto name = string_argument(payload, command, "event");
  if (!name) return make_error(name.error());
  if (!is_valid_event_name(*name)) return argument_error(command, "event", kEventNameRule);
  return name;
}

Result<EventTarget> target_argument(const InvokePayload& payload, std::string_view command) {
  auto value = json_argument(payload, command, "target");
  if (!value) return make_error(value.error());
  // The first star opens the Result, the second reaches the JSON value it refers to.
  auto target = parse_event_target(**value);
  if (!target) return argument_error(command, "target", target.error());
  return target;
}

}  // namespace

Result<ListenArguments> listen_arguments(const InvokePayload& payload) {
  constexpr std::string_view kCommand = "listen";
  ListenArguments out;
  auto event = event_name_argument(payload, kCommand);
  if (!event) return make_error(event.error());
  out.event = std::move(*event);
  auto target = target_argument(payload, kCommand);
  if (!target) return make_error(target.error());
  out.target = std::move(*target);
  auto handler = u32_argument(payload, kCommand, "handler");
  if (!handler) return make_error(handler.error());
  out.handler = *handler;
  return out;
}

Result<UnlistenArguments> unlisten_arguments(const InvokePayload& payload) {
  constexpr std::string_view kCommand = "unlisten";
  UnlistenArguments out;
  auto event = event_name_argument(payload, kCommand);
  if (!event) return make_error(event.error());
  out.event = std::move(*event);
  auto id = u32_argument(payload, kCommand, "eventId");
  if (!id) return make_error(id.error());
  out.event_id = *id;
  return out;
}

// One parser serves both commands: with_target picks the name used in errors and whether a target
// is required. For emit, out.target stays empty even if the page sent one, because the key is not
// read.
Result<EmitArguments> emit_arguments(const InvokePayload& payload, bool with_target) {
  const std::string_view command = with_target ? "emit_to" : "emit";
  EmitArguments out;
  if (with_target) {
    auto target = target_argument(payload, command);
    if (!target) return make_error(target.error());
    out.target = std::move(*target);
  }
  auto event = event_name_argument(payload, command);
  if (!event) return make_error(event.error());
  // Pages may listen to the window shell's own events but not send them: a listener must be able
  // to trust that a window event came from the window.
  if (event->starts_with(bridge_names::kEventPrefix)) {
    // The prefix is tested only after the name has passed the character rule, so a malformed name
    // gets that rule's error instead.
    return argument_error(command, "event", std::string("Event names beginning with `") + bridge_names::kEventPrefix +
                                                "` are sent only by the window shell.");
  }
  out.event = std::move(*event);
  // A payload key that is absent means null; string_argument has already refused bytes.
  const auto& object = std::get<nlohmann::json>(payload);
  // The payload is const, so the value is copied out of it.
  if (const auto found = object.find("payload"); found != object.end()) out.payload = *found;
  return out;
}

}  // namespace orvanta
