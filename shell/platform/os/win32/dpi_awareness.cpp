#include "platform/os/win32/dpi_awareness.h"

#include <windows.h>

#include <shellscalingapi.h>

#include "platform/os/win32/system_function.h"

namespace orvanta::windows_backend {

// Windows 10 gained these one release at a time, so each is looked up at run time.
void use_per_monitor_dpi_awareness() {
  using SetContext = BOOL(WINAPI*)(DPI_AWARENESS_CONTEXT);
  if (const auto set_context = system_function<SetContext>(user32_module(), "SetProcessDpiAwarenessContext")) {
    if (set_context(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2)) return;
    if (set_context(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE)) return;
  }
  using SetAwareness = HRESULT(WINAPI*)(PROCESS_DPI_AWARENESS);
  if (const auto set_awareness = system_function<SetAwareness>(shcore_module(), "SetProcessDpiAwareness")) {
    set_awareness(PROCESS_PER_MONITOR_DPI_AWARE);
  }
  // A process whose awareness is already set keeps it; there is nothing to report.
}

}  // namespace orvanta::windows_backend
