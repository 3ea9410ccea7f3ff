#pragma once
// What the desktop window manager draws around a window: the title bar's dark or light colours
// and the shadow of a window without decorations. The calls are looked up at run time; a system
// without them (or one that refuses) leaves the window as it is, which is no reason to fail it.

#include <windows.h>

namespace orvanta::windows_backend {

// Whether the window manager took the colours.
bool use_dark_title_bar(HWND window, bool dark);

// A one-pixel frame extended into the client area, under which the window manager draws its
// shadow; whether it took it.
bool extend_frame_for_shadow(HWND window);

}  // namespace orvanta::windows_backend
