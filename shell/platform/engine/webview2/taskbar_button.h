#pragma once
// A window that skips the taskbar has its button taken away through the shell's taskbar list;
// no window style does that without also changing the title bar. The program's windows share one
// taskbar group, named by the application's identifier.

#include <windows.h>

#include <string>

#include "support/result.h"

namespace orvanta::windows_backend {

// Takes the shown window's button off the taskbar.
Result<void> remove_taskbar_button(HWND window);

// Names the process's taskbar group (its AppUserModelID) once, before its first window: without
// one, making a web view gives the window a generated one of its own, and the taskbar may group it
// apart from the program and its shortcut. Returns whether the name was taken.
bool use_app_user_model_id(const std::string& identifier);

}  // namespace orvanta::windows_backend
