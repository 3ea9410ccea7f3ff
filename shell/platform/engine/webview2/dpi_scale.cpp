#include "platform/engine/webview2/dpi_scale.h"

#include <shellscalingapi.h>

#include "platform/os/win32/system_function.h"

namespace orvanta::windows_backend {
namespace {

// The system-wide DPI, for systems that know no other.
unsigned screen_dpi() {
  HDC screen = GetDC(nullptr);
  const int dpi = screen ? GetDeviceCaps(screen, LOGPIXELSX) : 0;
  if (screen) ReleaseDC(nullptr, screen);
  return dpi > 0 ? static_cast<unsigned>(dpi) : kDefaultDpi;
}

}  // namespace

unsigned monitor_dpi(HMONITOR monitor) {
  using GetForMonitor = HRESULT(WINAPI*)(HMONITOR, MONITOR_DPI_TYPE, UINT*, UINT*);
  if (const auto get_dpi = system_function<GetForMonitor>(shcore_module(), "GetDpiForMonitor")) {
    UINT x = 0, y = 0;
    if (SUCCEEDED(get_dpi(monitor, MDT_EFFECTIVE_DPI, &x, &y)) && x > 0) return x;
  }
  return screen_dpi();
}

unsigned window_dpi(HWND window) {
  using GetForWindow = UINT(WINAPI*)(HWND);
  if (const auto get_dpi = system_function<GetForWindow>(user32_module(), "GetDpiForWindow")) {
    if (const UINT dpi = get_dpi(window)) return dpi;
  }
  return monitor_dpi(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST));
}

PixelSize outer_size_for_client(PixelSize client, DWORD style, DWORD ex_style, unsigned dpi) {
  RECT rect{0, 0, client.width, client.height};
  using AdjustForDpi = BOOL(WINAPI*)(RECT*, DWORD, BOOL, DWORD, UINT);
  const auto adjust = system_function<AdjustForDpi>(user32_module(), "AdjustWindowRectExForDpi");
  if (!adjust || !adjust(&rect, style, FALSE, ex_style, dpi)) {
    rect = RECT{0, 0, client.width, client.height};
    AdjustWindowRectEx(&rect, style, FALSE, ex_style);
  }
  return PixelSize{rect.right - rect.left, rect.bottom - rect.top};
}

}  // namespace orvanta::windows_backend
