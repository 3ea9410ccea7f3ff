#pragma once
// What the platform reports about one window when asked: portable values in physical pixels, read
// from the engine and the display at the time of asking.

#include <optional>
#include <string>
#include <vector>

#include "bridge/commands/answer_shape.h"

namespace orvanta::platform {

// The parts of a report a caller needs; a backend may fill more than it is asked for.
struct WindowQuery {
  bool state = false;     // maximised, minimised, full screen
  bool content = false;   // the client area's size and the scale factor
  bool bounds = false;    // the outer bounds and the client area's position, and all of content
  bool status = false;    // title, focus, visibility, theme and what the window allows
  bool monitors = false;  // the monitors and the cursor

  static WindowQuery everything() { return {true, true, true, true, true}; }
};

struct WindowReport {
  // state
  bool maximized = false;
  bool minimized = false;
  bool fullscreen = false;
  // bounds
  PhysicalPosition outer_position;
  PhysicalSize outer_size;
  PhysicalPosition inner_position;
  PhysicalSize inner_size;
  double scale_factor = 1;
  // status
  std::string title;
  bool focused = false;
  bool visible = true;
  bool enabled = true;
  bool decorated = true;
  bool resizable = true;
  bool maximizable = true;
  bool minimizable = true;
  bool closable = true;
  bool always_on_top = false;
  std::optional<Theme> theme;  // none: the window follows no theme of its own
  // monitors
  std::vector<MonitorInfo> monitors;
  std::optional<std::size_t> current_monitor;  // indexes into monitors
  std::optional<std::size_t> primary_monitor;
  std::optional<PhysicalPosition> cursor;  // none: the platform cannot tell where it is
};

}  // namespace orvanta::platform
