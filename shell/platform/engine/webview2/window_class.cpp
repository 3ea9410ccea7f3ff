/*
 * Gives the process one window class per name: it looks the name up first, registers the class
 * only when nothing is found, and refuses a name that another procedure already holds.
 */
#include "platform/engine/webview2/window_class.h"

#include "platform/os/win32/system_error_text.h"
#include "platform/os/win32/wide_text.h"

namespace orvanta::windows_backend {

Result<void> register_window_class(const std::string& name, WNDPROC procedure) {
  const std::wstring wide_name = to_wide(name);
  const HINSTANCE instance = GetModuleHandleW(nullptr);
  // The lookup also finds the system's own classes ("Button", "Edit"), whose windows would not
  // be the shell's.
  WNDCLASSEXW existing{};
  existing.cbSize = sizeof existing;
  if (!wide_name.empty() && GetClassInfoExW(instance, wide_name.c_str(), &existing)) {
    // Registering a name twice would fail, so a class left by an earlier call counts as success.
    if (existing.lpfnWndProc == procedure) return {};
    return make_error("the window class name \"" + name + "\" is taken by another window class");
  }
  WNDCLASSEXW window_class{};
  window_class.cbSize = sizeof window_class;
  window_class.style = CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS;
  window_class.lpfnWndProc = procedure;
  window_class.hInstance = instance;
  window_class.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  // Windows takes a system colour index plus one in place of a brush, so that index 0 does not
  // read as no brush.
  window_class.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_WINDOW + 1));
  window_class.lpszClassName = wide_name.c_str();
  if (!RegisterClassExW(&window_class)) {
    return make_error("the window class \"" + name + "\" could not be registered: " +
                      os_error_text(GetLastError()));
  }
  return {};
}

}  // namespace orvanta::windows_backend
