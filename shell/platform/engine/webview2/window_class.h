#pragma once
// The window class the shell's windows are made from. A definition may name its own class; the
// name then belongs to the shell's window procedure, or the window cannot be made.

#include <windows.h>

#include <string>

#include "support/result.h"

namespace orvanta::windows_backend {

inline constexpr const char* kDefaultWindowClassName = "OrvantaWindow";

// Registers the class once per name; a later call with the same procedure finds it there.
Result<void> register_window_class(const std::string& name, WNDPROC procedure);

}  // namespace orvanta::windows_backend
