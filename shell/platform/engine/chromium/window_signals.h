#pragma once
// The window's own events on Linux. A script in an isolated world of the window's page listens
// for what only the browser can cause (trusted resize, focus and blur events, the theme and the
// scale factor changing, the window moving) and reports it through a binding that exists only in
// that world. The page's scripts share the document but not the world, so they can neither call
// the binding nor fake an event that the script would pass on. Each top document also reports its
// client area when it starts; that report is no event, but with the resizes and scale changes it
// keeps the client area known without asking the page.

#include <optional>
#include <string>
#include <string_view>

#include "platform/platform.h"

namespace orvanta::linux_backend {

inline constexpr const char* kWindowSignalWorld = "orvanta-window-signals";
inline constexpr const char* kWindowSignalBinding = "__orvantaWindowSignal";
// In that world: called with true, the script asks the browser to ask before the page goes.
inline constexpr const char* kHoldCloseFunction = "__orvantaHoldClose";

// Runs in the isolated world of every document of the window's page; only the top document reports.
// With drag_drop, files dragged in from other programs are taken from the page and reported; the
// browser does not tell their paths.
std::string window_signal_script(bool drag_drop);

// One report of the script as the window's event; nothing for a report that is not one.
std::optional<platform::WindowEvent> window_event_from_signal(std::string_view payload,
                                                              const std::string& label);

// The client area as the window's page last reported it: physical pixels and the scale factor.
struct ClientArea {
  unsigned width = 0;
  unsigned height = 0;
  double scale_factor = 1;
};

// The client area after one report: a document's start and a scale change tell all of it, a resize
// its size once the scale is known; any other report, or a malformed one, leaves it as it was.
std::optional<ClientArea> client_area_after_signal(std::string_view payload, const std::optional<ClientArea>& known);

}  // namespace orvanta::linux_backend
