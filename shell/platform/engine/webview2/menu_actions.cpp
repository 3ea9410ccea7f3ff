#include "platform/engine/webview2/menu_actions.h"

#include <richedit.h>

namespace orvanta::windows_backend {
namespace {

// The focused window of this thread, as long as it lies in the menu's window.
HWND edit_target(HWND window) {
  const HWND focus = GetFocus();
  return focus && (focus == window || IsChild(window, focus)) ? focus : window;
}

}  // namespace

void perform_predefined(HWND window, PredefinedAction action, const std::function<void()>& quit) {
  using enum PredefinedAction;
  switch (action) {
    case Copy:
      SendMessageW(edit_target(window), WM_COPY, 0, 0);
      break;
    case Cut:
      SendMessageW(edit_target(window), WM_CUT, 0, 0);
      break;
    case Paste:
      SendMessageW(edit_target(window), WM_PASTE, 0, 0);
      break;
    case Undo:
      SendMessageW(edit_target(window), WM_UNDO, 0, 0);
      break;
    case Redo:
      // Rich edit controls know it; plain ones ignore it.
      SendMessageW(edit_target(window), EM_REDO, 0, 0);
      break;
    case SelectAll:
      SendMessageW(edit_target(window), EM_SETSEL, 0, -1);
      break;
    case Minimize:
      ShowWindow(window, SW_MINIMIZE);
      break;
    case Maximize:
      ShowWindow(window, IsZoomed(window) ? SW_RESTORE : SW_MAXIMIZE);
      break;
    case Hide:
      ShowWindow(window, SW_HIDE);
      break;
    case CloseWindow:
      // As the title bar's close button does, so the close request may still be refused.
      PostMessageW(window, WM_CLOSE, 0, 0);
      break;
    case Quit:
      if (quit) quit();
      break;
    default:
      // Not drawn on Windows (menu_item_text.h says which).
      break;
  }
}

}  // namespace orvanta::windows_backend
