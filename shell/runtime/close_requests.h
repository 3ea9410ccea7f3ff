#pragma once
// A window's close requests. Before a window goes at the user's or the system's request, a page
// listening for its close request as the window keeps it open. The platform is told which windows
// have such a listener whenever that may have changed, so that it can hold exactly their closes.

#include <string>

#include "bridge/events/event_registry.h"
#include "bridge/events/event_target.h"
#include "platform/platform.h"
#include "support/event_loop.h"

namespace orvanta {

// What telling the platform about a window's close listeners takes.
struct CloseWatch {
  EventLoop& loop;
  platform::Platform& platform;
  const EventRegistry& events;
};

bool is_close_requested(const std::string& event_name);
// Whether a listener of this name and target can hold a window's close.
bool holds_close(const std::string& event_name, const EventTarget& target);

// Tells the platform, on the loop's thread, whether a page still listens for the window's close
// requests. From any thread; the answer is read when the loop runs it, so the last word wins.
void refresh_close_watch(const CloseWatch& watch, const std::string& window_label);

// The platform's question when a close is asked: emits close-requested to the window and answers
// true when the window is to stay open.
bool request_window_close(const EventRegistry& registry, const std::string& window_label);

}  // namespace orvanta
