#pragma once
// The scripts through which the native side keeps a page's listener table and reaches its
// listeners. Names come in already checked against the event-name rule, so they are safe inside
// single quotes; every other value goes through the JSON writer.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "bridge/events/event_target.h"

namespace orvanta {

inline constexpr const char* kListenersObject = "__internal_unstable_listeners_object_id__";
inline constexpr const char* kListenersFunction = "__internal_unstable_listeners_function_id__";

// Creates the table and the name's entry if needed, then defines the listener under its id.
std::string listen_script(std::string_view name, std::uint32_t event_id, const EventTarget& target,
                          std::uint32_t handler_id);

// Unregisters the callback of the listener with that id, if the page knows it.
std::string unlisten_script(std::string_view name, std::uint32_t event_id);

// Hands the event to the page's dispatch function with the ids of the listeners it reaches.
std::string emit_script(std::string_view name, std::string_view payload_json,
                        const std::vector<std::uint32_t>& ids);

}  // namespace orvanta
