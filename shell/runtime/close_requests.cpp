#include "runtime/close_requests.h"

#include "bridge/bridge_names.h"
#include "bridge/events/event_emission.h"

namespace orvanta {
namespace {

std::string close_requested_name() { return std::string(bridge_names::kEventPrefix) + "close-requested"; }

}  // namespace

bool is_close_requested(const std::string& event_name) { return event_name == close_requested_name(); }

bool holds_close(const std::string& event_name, const EventTarget& target) {
  return is_close_requested(event_name) &&
         (target.kind == EventTarget::Kind::Window || target.kind == EventTarget::Kind::WebviewWindow);
}

void refresh_close_watch(const CloseWatch& watch, const std::string& window_label) {
  watch.loop.post([&platform = watch.platform, &events = watch.events, window_label] {
    platform.watch_close_requests(window_label,
                                  events.has_window_listener(close_requested_name(), window_label));
  });
}

bool request_window_close(const EventRegistry& registry, const std::string& window_label) {
  // Read before the event goes out, so a listener that removes itself while handling it still
  // holds this close.
  const bool stays_open = registry.has_window_listener(close_requested_name(), window_label);
  emit_event(registry, close_requested_name(), nullptr, Emission::to_window(window_label));
  return stays_open;
}

}  // namespace orvanta
