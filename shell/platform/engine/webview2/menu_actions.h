#pragma once
// What a predefined menu item does on Windows when it is chosen. The edit actions go to the window
// that has the keyboard focus as the standard edit messages (WM_COPY, WM_CUT, WM_PASTE, WM_UNDO,
// EM_REDO, EM_SETSEL for select-all), or to the menu's window when the focus is elsewhere; the
// window actions act on the menu's window; Quit asks the program to end.

#include <windows.h>

#include <functional>

#include "menu/menu_item.h"

namespace orvanta::windows_backend {

void perform_predefined(HWND window, PredefinedAction action, const std::function<void()>& quit);

}  // namespace orvanta::windows_backend
