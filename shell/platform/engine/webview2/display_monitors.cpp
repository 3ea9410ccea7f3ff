#include "platform/engine/webview2/display_monitors.h"

#include "platform/engine/webview2/dpi_scale.h"
#include "platform/os/win32/wide_text.h"

namespace orvanta::windows_backend {
namespace {

BOOL CALLBACK collect_monitor(HMONITOR monitor, HDC, LPRECT, LPARAM list) {
  reinterpret_cast<std::vector<HMONITOR>*>(list)->push_back(monitor);
  return TRUE;
}

PhysicalSize size_of(const RECT& rect) { return {rect.right - rect.left, rect.bottom - rect.top}; }
PhysicalPosition corner_of(const RECT& rect) { return {rect.left, rect.top}; }

}  // namespace

DisplayMonitors display_monitors(HWND window) {
  std::vector<HMONITOR> handles;
  EnumDisplayMonitors(nullptr, nullptr, collect_monitor, reinterpret_cast<LPARAM>(&handles));
  const HMONITOR current = MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST);
  DisplayMonitors display;
  for (const HMONITOR handle : handles) {
    MONITORINFOEXW info{};
    info.cbSize = sizeof info;
    // A monitor unplugged since it was listed is left out.
    if (!GetMonitorInfoW(handle, &info)) continue;
    MonitorInfo monitor;
    if (info.szDevice[0] != L'\0') monitor.name = to_utf8(info.szDevice);
    monitor.size = size_of(info.rcMonitor);
    monitor.position = corner_of(info.rcMonitor);
    monitor.work_area_size = size_of(info.rcWork);
    monitor.work_area_position = corner_of(info.rcWork);
    monitor.scale_factor = dpi_scale(monitor_dpi(handle));
    if (handle == current) display.current = display.monitors.size();
    if (info.dwFlags & MONITORINFOF_PRIMARY) display.primary = display.monitors.size();
    display.monitors.push_back(std::move(monitor));
  }
  return display;
}

}  // namespace orvanta::windows_backend
