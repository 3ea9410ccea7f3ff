/*
 * Turns the parameters of window messages into portable events, or into nothing when a message
 * brings no news. The size, move and theme functions compare the new value with ReportedState and
 * store it before they build the event, so the same value arriving twice is reported once.
 * Activation and scale changes keep no state and give an event each time.
 */
#include "platform/engine/webview2/message_events.h"

namespace orvanta::windows_backend {
namespace {

using Kind = platform::WindowEvent::Kind;

platform::WindowEvent event_of(Kind kind, const std::string& label) {
  platform::WindowEvent event;
  event.kind = kind;
  event.label = label;
  return event;
}

// A negative length becomes 0; cast directly, -1 would turn into 4294967295.
unsigned pixels(int value) { return value > 0 ? static_cast<unsigned>(value) : 0; }

}  // namespace

std::optional<platform::WindowEvent> resize_event(ReportedState& state, WPARAM size_kind,
                                                  PixelSize client, const std::string& label) {
  // Returning before the state is written keeps the size from before the minimise as the one the
  // restore is compared with.
  if (size_kind == SIZE_MINIMIZED) return std::nullopt;
  // Other windows' size changes (SIZE_MAXSHOW, SIZE_MAXHIDE) come with this window's own size.
  if (state.client == client) return std::nullopt;
  state.client = client;
  auto event = event_of(Kind::Resized, label);
  event.width = pixels(client.width);
  event.height = pixels(client.height);
  return event;
}

std::optional<platform::WindowEvent> move_event(ReportedState& state, bool minimized, PixelPoint outer,
                                                const std::string& label) {
  if (minimized || state.outer == outer) return std::nullopt;
  state.outer = outer;
  auto event = event_of(Kind::Moved, label);
  event.x = outer.x;
  event.y = outer.y;
  return event;
}

platform::WindowEvent activation_event(WPARAM activation, const std::string& label) {
  return event_of(LOWORD(activation) == WA_INACTIVE ? Kind::Blurred : Kind::Focused, label);
}

platform::WindowEvent scale_event(WPARAM dpi, PixelSize client, const std::string& label) {
  auto event = event_of(Kind::ScaleChanged, label);
  // Both halves carry the same DPI; a zero would be the sender's mistake.
  const unsigned dots = LOWORD(dpi) ? LOWORD(dpi) : USER_DEFAULT_SCREEN_DPI;
  // 144 dots against the default of 96 give a factor of 1.5.
  event.scale_factor = static_cast<double>(dots) / USER_DEFAULT_SCREEN_DPI;
  event.width = pixels(client.width);
  event.height = pixels(client.height);
  return event;
}

std::optional<platform::WindowEvent> theme_event(ReportedState& state, bool follows_system, bool dark,
                                                 const std::string& label) {
  // An empty system_dark equals neither true nor false, so a first call for a window that follows
  // the system reports.
  if (!follows_system || state.system_dark == dark) return std::nullopt;
  state.system_dark = dark;
  auto event = event_of(Kind::ThemeChanged, label);
  event.dark = dark;
  return event;
}

}  // namespace orvanta::windows_backend
