#pragma once
// A window that skips the taskbar has its button taken away through the shell's taskbar list;
// no window style does that without also changing the title bar.

#include <windows.h>

#include "support/result.h"

namespace orvanta::windows_backend {

// Takes the shown window's button off the taskbar.
Result<void> remove_taskbar_button(HWND window);

}  // namespace orvanta::windows_backend
