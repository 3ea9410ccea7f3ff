#pragma once
// The window shell's own events as pages receive them: names under the shell's prefix, payloads
// in physical pixels. A window's events go to the window, its drag events to whatever bears its
// label; creation goes to every listener.

#include <string>

#include <nlohmann/json.hpp>

#include "bridge/events/event_registry.h"
#include "platform/platform.h"

namespace orvanta {

struct ShellEvent {
  std::string name;
  nlohmann::json payload;
};

ShellEvent shell_event(const platform::WindowEvent& event);

void emit_window_event(const EventRegistry& registry, const platform::WindowEvent& event);
// "window-created" and "webview-created": each window here has one web view of the same label.
void emit_window_created(const EventRegistry& registry, const std::string& label);
void emit_window_destroyed(const EventRegistry& registry, const std::string& label);

}  // namespace orvanta
