#pragma once
// Pixels per inch, per monitor and per window. The process is per-monitor aware from its start
// (platform/os/win32/dpi_awareness.h), so each window has the pixels of its monitor.

#include <windows.h>

#include "platform/engine/webview2/window_geometry.h"

namespace orvanta::windows_backend {

inline constexpr unsigned kDefaultDpi = USER_DEFAULT_SCREEN_DPI;  // a scale of 1

unsigned monitor_dpi(HMONITOR monitor);
unsigned window_dpi(HWND window);
inline double dpi_scale(unsigned dpi) { return static_cast<double>(dpi) / kDefaultDpi; }

// The outer size of a window with these styles around a client area of that size.
PixelSize outer_size_for_client(PixelSize client, DWORD style, DWORD ex_style, unsigned dpi);

}  // namespace orvanta::windows_backend
