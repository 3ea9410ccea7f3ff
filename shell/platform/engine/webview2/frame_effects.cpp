/*
 * Asks the desktop window manager for a dark or light title bar and for a window shadow, through
 * functions looked up in dwmapi.dll. Both calls return false when the function is missing or
 * refuses.
 */
#include "platform/engine/webview2/frame_effects.h"

#include <dwmapi.h>

#include <initializer_list>

#include "platform/os/win32/system_function.h"

namespace orvanta::windows_backend {
namespace {

// The attribute's number since Windows 10 20H1, and the one it had before; mingw's header names
// neither.
constexpr DWORD kImmersiveDarkMode = 20;
constexpr DWORD kImmersiveDarkModeBefore20H1 = 19;

// Loaded on the first call and never freed, so the looked-up functions stay valid; a failed load
// is remembered as null too.
HMODULE dwmapi() {
  static HMODULE module = LoadLibraryW(L"dwmapi.dll");
  return module;
}

}  // namespace

bool use_dark_title_bar(HWND window, bool dark) {
  using SetAttribute = HRESULT(WINAPI*)(HWND, DWORD, LPCVOID, DWORD);
  const auto set_attribute = system_function<SetAttribute>(dwmapi(), "DwmSetWindowAttribute");
  if (!set_attribute) return false;
  // The attribute is read as a four-byte BOOL, so a one-byte bool would not do.
  const BOOL value = dark ? TRUE : FALSE;
  // The current number is tried first, and the older one only if that is refused.
  for (const DWORD attribute : {kImmersiveDarkMode, kImmersiveDarkModeBefore20H1}) {
    if (SUCCEEDED(set_attribute(window, attribute, &value, sizeof value))) return true;
  }
  return false;
}

bool extend_frame_for_shadow(HWND window) {
  using ExtendFrame = HRESULT(WINAPI*)(HWND, const MARGINS*);
  const auto extend = system_function<ExtendFrame>(dwmapi(), "DwmExtendFrameIntoClientArea");
  if (!extend) return false;
  const MARGINS margins{1, 1, 1, 1};
  return SUCCEEDED(extend(window, &margins));
}

}  // namespace orvanta::windows_backend
