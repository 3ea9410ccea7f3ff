// Arbitrary payloads for the event group's four commands, as JSON when the input parses and as raw
// bytes otherwise. What passes extraction is safe to put in a script: the name keeps the rule, and
// the scripts built from it keep the name inside its quotes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "bridge/events/event_arguments.h"
#include "bridge/events/event_name.h"
#include "bridge/events/event_scripts.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace orvanta;
  InvokePayload payload;
  auto parsed = nlohmann::json::parse(data, data + size, nullptr, false);
  if (parsed.is_discarded()) {
    payload = std::vector<std::uint8_t>(data, data + size);
  } else {
    payload = std::move(parsed);
  }
  const auto check_name = [](const std::string& name) {
    if (!is_valid_event_name(name) || name.find('\'') != std::string::npos ||
        name.find('\\') != std::string::npos || name.find('\n') != std::string::npos) {
      __builtin_trap();
    }
  };
  if (auto listen = listen_arguments(payload)) {
    check_name(listen->event);
    (void)listen_script(listen->event, 1, listen->target, listen->handler);
  } else if (!listen.error().starts_with("invalid args `")) {
    __builtin_trap();
  }
  if (auto unlisten = unlisten_arguments(payload)) check_name(unlisten->event);
  for (const bool with_target : {false, true}) {
    if (auto emit = emit_arguments(payload, with_target)) {
      check_name(emit->event);
      if (with_target != emit->target.has_value()) __builtin_trap();
    }
  }
  return 0;
}
