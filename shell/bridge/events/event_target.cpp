/*
 * Turns an event target from JSON into a struct and back. Both directions share one name table and
 * one rule on which kinds carry a label, so what one writes the other can read. Parsing stops at
 * the first problem and returns its text as the error.
 */
#include "bridge/events/event_target.h"

#include <array>
#include <utility>

#include "bridge/text/json_text.h"

namespace orvanta {
namespace {

// The rows must follow the enum's order, because event_target_json indexes this table by the enum
// value: Window is 3 and so must be the fourth row.
constexpr std::array<std::pair<const char*, EventTarget::Kind>, 6> kKinds = {{
    {"Any", EventTarget::Kind::Any},
    {"AnyLabel", EventTarget::Kind::AnyLabel},
    {"App", EventTarget::Kind::App},
    {"Window", EventTarget::Kind::Window},
    {"Webview", EventTarget::Kind::Webview},
    {"WebviewWindow", EventTarget::Kind::WebviewWindow},
}};

bool has_label(EventTarget::Kind kind) {
  return kind != EventTarget::Kind::Any && kind != EventTarget::Kind::App;
}

}  // namespace

Result<EventTarget> parse_event_target(const nlohmann::json& value) {
  if (!value.is_object()) return make_error("invalid type: " + json_kind_text(value) + ", expected an event target");
  const auto kind = value.find("kind");
  if (kind == value.end()) return make_error("missing field `kind`");
  if (!kind->is_string()) return make_error("invalid type: " + json_kind_text(*kind) + ", expected a kind");
  EventTarget target;
  bool known = false;
  for (const auto& [name, each] : kKinds) {
    // Names match by exact case, so "window" is an unknown variant.
    if (*kind == name) {
      target.kind = each;
      known = true;
    }
  }
  if (!known) {
    return make_error("unknown variant " + json_kind_text(*kind) +
                      ", expected one of `Any`, `AnyLabel`, `App`, `Window`, `Webview`, `WebviewWindow`");
  }
  // A label sent with Any or App is dropped here unread, which leaves the field empty and keeps
  // two such targets equal.
  if (!has_label(target.kind)) return target;
  const auto label = value.find("label");
  if (label == value.end()) return make_error("missing field `label`");
  if (!label->is_string()) return make_error("invalid type: " + json_kind_text(*label) + ", expected a string");
  target.label = label->get<std::string>();
  return target;
}

nlohmann::json event_target_json(const EventTarget& target) {
  nlohmann::json out = {{"kind", kKinds[static_cast<std::size_t>(target.kind)].first}};
  if (has_label(target.kind)) out["label"] = target.label;
  return out;
}

}  // namespace orvanta
