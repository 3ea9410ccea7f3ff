#include "runtime/window_events.h"

#include "bridge/bridge_names.h"
#include "bridge/events/event_emission.h"

namespace orvanta {
namespace {

std::string prefixed(const char* suffix) { return std::string(bridge_names::kEventPrefix) + suffix; }

nlohmann::json size_json(const platform::WindowEvent& event) {
  return {{"width", event.width}, {"height", event.height}};
}

nlohmann::json position_json(const platform::WindowEvent& event) { return {{"x", event.x}, {"y", event.y}}; }

// Decides the target in emit_window_event, so a new drag kind has to be added here as well as to
// the switch below.
bool is_drag(platform::WindowEvent::Kind kind) {
  using Kind = platform::WindowEvent::Kind;
  return kind == Kind::DragEntered || kind == Kind::DragOver || kind == Kind::Dropped || kind == Kind::DragLeft;
}

}  // namespace

ShellEvent shell_event(const platform::WindowEvent& event) {
  using Kind = platform::WindowEvent::Kind;
  // There is no default label, so a compiler can warn about an enumerator left out. A value
  // matching no case falls through to the resize event after the switch.
  switch (event.kind) {
    case Kind::Resized:
      return {prefixed("resize"), size_json(event)};
    case Kind::Moved:
      return {prefixed("move"), position_json(event)};
    case Kind::Focused:
      return {prefixed("focus"), nullptr};
    case Kind::Blurred:
      return {prefixed("blur"), nullptr};
    case Kind::ScaleChanged:
      // The braced pairs become JSON objects: scale 1.5 at 1200 by 900 gives scaleFactor 1.5 and a
      // nested size with width 1200 and height 900.
      return {prefixed("scale-change"), {{"scaleFactor", event.scale_factor}, {"size", size_json(event)}}};
    case Kind::ThemeChanged:
      return {prefixed("theme-changed"), event.dark ? "dark" : "light"};
    case Kind::DragEntered:
      return {prefixed("drag-enter"), {{"paths", event.paths}, {"position", position_json(event)}}};
    case Kind::DragOver:
      // Carries the position alone; the paths come with the enter and drop events.
      return {prefixed("drag-over"), {{"position", position_json(event)}}};
    case Kind::Dropped:
      return {prefixed("drag-drop"), {{"paths", event.paths}, {"position", position_json(event)}}};
    case Kind::DragLeft:
      return {prefixed("drag-leave"), nullptr};
  }
  return {prefixed("resize"), size_json(event)};
}

void emit_window_event(const EventRegistry& registry, const platform::WindowEvent& event) {
  const ShellEvent shell = shell_event(event);
  // Every window here has a web view of its own, so drags go to whatever bears its label.
  const Emission emission = is_drag(event.kind) ? Emission::to({EventTarget::Kind::AnyLabel, event.label})
                                                : Emission::to_window(event.label);
  emit_event(registry, shell.name, shell.payload, emission);
}

void emit_window_created(const EventRegistry& registry, const std::string& label) {
  const nlohmann::json payload = {{"label", label}};
  // Both events share one payload, and listeners get the window's event before the web view's.
  emit_event(registry, prefixed("window-created"), payload, Emission::everyone());
  emit_event(registry, prefixed("webview-created"), payload, Emission::everyone());
}

void emit_window_destroyed(const EventRegistry& registry, const std::string& label) {
  emit_event(registry, prefixed("destroyed"), nullptr, Emission::to_window(label));
}

}  // namespace orvanta
