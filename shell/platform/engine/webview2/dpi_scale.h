#pragma once
// Pixels per inch, per monitor. The manifest declares no DPI awareness, so the process asks for
// per-monitor awareness in code before its first window: Windows then gives each window the
// pixels of its monitor instead of stretching a 96-DPI picture.

#include <windows.h>

#include "platform/engine/webview2/window_geometry.h"

namespace orvanta::windows_backend {

inline constexpr unsigned kDefaultDpi = USER_DEFAULT_SCREEN_DPI;  // a scale of 1

// Per-monitor awareness (version 2 where the system has it); once per process, before any window.
void use_per_monitor_dpi_awareness();

unsigned monitor_dpi(HMONITOR monitor);
unsigned window_dpi(HWND window);
inline double dpi_scale(unsigned dpi) { return static_cast<double>(dpi) / kDefaultDpi; }

// The outer size of a window with these styles around a client area of that size.
PixelSize outer_size_for_client(PixelSize client, DWORD style, DWORD ex_style, unsigned dpi);

}  // namespace orvanta::windows_backend
