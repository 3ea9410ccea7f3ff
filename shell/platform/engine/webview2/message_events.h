#pragma once
// Win32 window messages as the portable window events, in physical pixels. What was last reported
// is remembered, so a message that changes nothing the page can see reports nothing, as on Linux,
// where the page's own events drive the reports.

#include <windows.h>

#include <optional>
#include <string>

#include "platform/platform.h"
#include "platform/engine/webview2/window_geometry.h"

namespace orvanta::windows_backend {

struct PixelPoint {
  int x = 0;
  int y = 0;
  bool operator==(const PixelPoint&) const = default;
};

// What the window last reported, or had when it was made.
struct ReportedState {
  std::optional<PixelSize> client;
  std::optional<PixelPoint> outer;
  std::optional<bool> system_dark;
};

// WM_SIZE. A minimised window keeps the client size it had for its page (the web view keeps its
// bounds, and a page on Linux sees no resize either), so a minimise reports nothing and the
// restore reports only a size that differs from the one before.
std::optional<platform::WindowEvent> resize_event(ReportedState& state, WPARAM size_kind,
                                                  PixelSize client, const std::string& label);

// WM_MOVE, with the outer corner. A minimised window is parked off screen; that is no move.
std::optional<platform::WindowEvent> move_event(ReportedState& state, bool minimized, PixelPoint outer,
                                                const std::string& label);

// WM_ACTIVATE.
platform::WindowEvent activation_event(WPARAM activation, const std::string& label);

// WM_DPICHANGED: the new DPI from the message, the client size after the window took the
// suggested rectangle.
platform::WindowEvent scale_event(WPARAM dpi, PixelSize client, const std::string& label);

// A change of the system's app theme; reported only to a window without a theme of its own, and
// only when the theme is not the one last reported.
std::optional<platform::WindowEvent> theme_event(ReportedState& state, bool follows_system, bool dark,
                                                 const std::string& label);

}  // namespace orvanta::windows_backend
