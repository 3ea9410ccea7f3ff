#pragma once
// The program's observers of its windows as an engine keeps them: what the platform seam hands
// over (on_window_destroyed, on_window_event, on_close_requested), and the engine's calls to them,
// which do nothing while nobody observes. A window nobody holds open closes when asked to.

#include <functional>
#include <string>
#include <utility>

#include "platform/platform.h"

namespace orvanta::platform {

class WindowObservers {
 public:
  void on_window_destroyed(std::function<void(const std::string&)> handler) {
    on_destroyed_ = std::move(handler);
  }
  void on_window_event(std::function<void(const WindowEvent&)> handler) {
    on_window_event_ = std::move(handler);
  }
  void on_close_requested(std::function<bool(const std::string&)> handler) {
    on_close_requested_ = std::move(handler);
  }

 protected:
  void tell_destroyed(const std::string& label) const {
    if (on_destroyed_) on_destroyed_(label);
  }
  void tell_event(const WindowEvent& event) const {
    if (on_window_event_) on_window_event_(event);
  }
  // Whether the program keeps the window open when it is asked to close.
  bool holds_open(const std::string& label) const { return on_close_requested_ && on_close_requested_(label); }

 private:
  std::function<void(const std::string&)> on_destroyed_;
  std::function<void(const WindowEvent&)> on_window_event_;
  std::function<bool(const std::string&)> on_close_requested_;
};

}  // namespace orvanta::platform
