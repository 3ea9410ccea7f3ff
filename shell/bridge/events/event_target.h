#pragma once
// Whom a listener listens as, and whom an emission is aimed at: a JSON object tagged by `kind`,
// with a `label` where the kind has one.

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "support/result.h"

namespace orvanta {

struct EventTarget {
  enum class Kind { Any, AnyLabel, App, Window, Webview, WebviewWindow };
  Kind kind = Kind::Any;
  std::string label;  // empty for Any and App

  static EventTarget any() { return {Kind::Any, {}}; }
  friend bool operator==(const EventTarget&, const EventTarget&) = default;
};

// Fails with the reader's text: what is missing or wrong in the object.
Result<EventTarget> parse_event_target(const nlohmann::json& value);
nlohmann::json event_target_json(const EventTarget& target);

// An emission: to every listener (emit), to a target (emit_to), or, for the window shell's own
// events, to a window: listeners of Any and of Window or WebviewWindow with its label.
struct Emission {
  enum class Kind { Everyone, Target, Window };
  Kind kind = Kind::Everyone;
  EventTarget target;  // for Target
  std::string window;  // for Window

  static Emission everyone() { return {}; }
  static Emission to(EventTarget target) { return {Kind::Target, std::move(target), {}}; }
  static Emission to_window(std::string label) { return {Kind::Window, {}, std::move(label)}; }
};

// Inline: an emission tests every listener of its name, and a call each would cost more than the
// test.
inline bool reaches(const Emission& emission, const EventTarget& listener) {
  using Kind = EventTarget::Kind;
  if (emission.kind == Emission::Kind::Everyone || listener.kind == Kind::Any) return true;
  if (emission.kind == Emission::Kind::Window) {
    return (listener.kind == Kind::Window || listener.kind == Kind::WebviewWindow) &&
           listener.label == emission.window;
  }
  switch (emission.target.kind) {
    case Kind::Any:
      return true;
    case Kind::AnyLabel:
      return (listener.kind == Kind::Window || listener.kind == Kind::Webview ||
              listener.kind == Kind::WebviewWindow) &&
             listener.label == emission.target.label;
    default:
      return listener == emission.target;
  }
}

}  // namespace orvanta
