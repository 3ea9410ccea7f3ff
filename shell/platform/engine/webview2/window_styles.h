#pragma once
// What a window definition asks of Win32, decided without a window: the styles a window is
// created with, the state of its close button and how it is first shown.

#include <windows.h>

#include "context/window_definition.h"

namespace orvanta::windows_backend {

struct WindowStyles {
  DWORD style = 0;
  DWORD ex_style = 0;
  // The close button has no style bit of its own: its entry in the window menu is greyed.
  bool close_enabled = true;
  // Windows cannot keep a window below the others by style; it is held there as it moves.
  bool keep_at_bottom = false;
  bool operator==(const WindowStyles&) const = default;
};

WindowStyles window_styles(const WindowDefinition& definition);

// The ShowWindow command for the window's first showing.
int first_show_command(const WindowDefinition& definition);

// What a window allows, as the window queries report it, read back from its styles now.
struct WindowAllowances {
  bool decorated = true;
  bool resizable = true;
  bool maximizable = true;
  bool minimizable = true;
  bool closable = true;
  bool always_on_top = false;
  bool operator==(const WindowAllowances&) const = default;
};

// A window without a frame has no sizing border to carry `resizable`, so the definition's
// setting stands; a full-screen window keeps the decorations it will have when it leaves full
// screen.
WindowAllowances window_allowances(const WindowStyles& now, bool fullscreen, const WindowDefinition& definition);

}  // namespace orvanta::windows_backend
