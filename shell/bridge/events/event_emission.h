#pragma once
// One emission: the payload is written once, and the dispatch script goes to every document whose
// listeners of the name the emission reaches, naming exactly those listeners.

#include <string>

#include <nlohmann/json.hpp>

#include "bridge/events/event_registry.h"

namespace orvanta {

// done (may be empty) learns the first failure once every document has answered, or success at
// once when no listener is reached. A payload that cannot be written fails before any script.
void emit_event(const EventRegistry& registry, const std::string& name, const nlohmann::json& payload,
                const Emission& emission, EvaluationDone done = {});

}  // namespace orvanta
