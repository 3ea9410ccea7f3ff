#pragma once
// The user dragging files from another program over a web view, played without a mouse: the
// drop target OLE would call (the one registered on the window under the pointer, or on the
// nearest ancestor that has one) is called as DoDragDrop calls it, with a data object carrying the
// files as CF_HDROP. Run on the windows' thread.

#include <windows.h>
#include <ole2.h>

#include <string>
#include <vector>

namespace orvanta::windows_backend::webview2_double {

enum class DragEnd { Drop, Leave };

struct DragOutcome {
  bool found_target = false;  // some window on the way up had a drop target
  DWORD enter_effect = DROPEFFECT_NONE;
  DWORD over_effect = DROPEFFECT_NONE;
  DWORD drop_effect = DROPEFFECT_NONE;  // Drop only
};

// Enters at `screen`, moves one pixel right and down, then drops there or leaves.
DragOutcome drag_files(HWND under_pointer, const std::vector<std::wstring>& paths, POINT screen, DragEnd end);

}  // namespace orvanta::windows_backend::webview2_double
