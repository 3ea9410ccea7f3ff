#pragma once
// The system's light or dark app theme, and the theme a window shows: its definition's, else the
// system's.

#include <windows.h>

#include <optional>

#include "context/window_definition.h"

namespace orvanta::windows_backend {

// Whether apps are asked to be dark (AppsUseLightTheme is 0 under the user's Personalize key).
// Systems without the setting are light.
bool system_prefers_dark();

// Whether a WM_SETTINGCHANGE's area (its lParam text) is the one the app theme changes with.
bool is_theme_setting_change(LPARAM area);

Theme window_theme(const std::optional<Theme>& defined, bool system_dark);

}  // namespace orvanta::windows_backend
