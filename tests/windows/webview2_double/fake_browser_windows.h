#pragma once
// The windows a windowed web view puts inside its host window, and the drop target the runtime
// registers on them. A real controller parents a "Chrome_WidgetWin_0" window to the host and the
// page's render widget ("Chrome_RenderWidgetHostHWND") inside that; both carry an OLE drop target
// that hands dropped files to the page (webview2-facts: drag and drop; the same hierarchy that
// hosts which own drops enumerate with EnumChildWindows). Keyboard focus is in the page only while
// the render widget has the Win32 focus: MoveFocus puts it there (icorewebview2controller#movefocus),
// and focusing or activating the host window alone does not.

#include <windows.h>

#include <cstddef>
#include <functional>
#include <memory>

#include "double_context.h"

namespace orvanta::windows_backend::webview2_double {

class FakeBrowserWindows final {
 public:
  // Made on the web view's thread, filling the host's client area. The drop targets record what
  // the page received in the journal of web view `index`.
  // parent_destroyed runs when the host window is destroyed while these windows are still in it.
  FakeBrowserWindows(DoubleContext context, std::size_t index, HWND host, std::function<void()> parent_destroyed);
  ~FakeBrowserWindows();
  FakeBrowserWindows(const FakeBrowserWindows&) = delete;
  FakeBrowserWindows& operator=(const FakeBrowserWindows&) = delete;

  void place(const RECT& bounds);
  // The Win32 focus into the page.
  void focus();
  // Gone with the controller: the targets revoked, the windows destroyed.
  void destroy();

 private:
  DoubleContext context_;
  std::size_t index_;
  std::function<void()> parent_destroyed_;
  HWND widget_ = nullptr;
  HWND render_widget_ = nullptr;
};

// Whether the Win32 focus is in the page of a host window (its render widget); on that thread.
bool page_has_focus(HWND host);
// The render widget of a host window, where the pointer is when something is dragged over the page.
HWND render_widget_of(HWND host);

}  // namespace orvanta::windows_backend::webview2_double
