#pragma once
// The display's monitors as the window queries report them, in physical pixels.

#include <windows.h>

#include <optional>
#include <vector>

#include "bridge/commands/answer_shape.h"

namespace orvanta::windows_backend {

struct DisplayMonitors {
  std::vector<MonitorInfo> monitors;  // in the system's order
  std::optional<std::size_t> current;  // the one the window is on (or nearest to)
  std::optional<std::size_t> primary;
};

DisplayMonitors display_monitors(HWND window);

}  // namespace orvanta::windows_backend
