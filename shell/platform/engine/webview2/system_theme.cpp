/*
 * Reads the user's app theme from the registry, recognises the message that announces a change to
 * it, and picks a window's theme.
 */
#include "platform/engine/webview2/system_theme.h"

#include <cwchar>

namespace orvanta::windows_backend {

bool system_prefers_dark() {
  // Starting at 1 means light; a missing value or one that is not a DWORD fails the status test,
  // so only a stored 0 gives dark.
  DWORD light = 1;
  DWORD size = sizeof light;
  const LSTATUS status =
      RegGetValueW(HKEY_CURRENT_USER, L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize",
                   L"AppsUseLightTheme", RRF_RT_REG_DWORD, nullptr, &light, &size);
  return status == ERROR_SUCCESS && light == 0;
}

bool is_theme_setting_change(LPARAM area) {
  const auto* name = reinterpret_cast<const wchar_t*>(area);
  // Many setting changes carry no area text, so null is tested before the comparison.
  return name && std::wcscmp(name, L"ImmersiveColorSet") == 0;
}

Theme window_theme(const std::optional<Theme>& defined, bool system_dark) {
  if (defined) return *defined;
  return system_dark ? Theme::Dark : Theme::Light;
}

}  // namespace orvanta::windows_backend
