/*
 * Declares the controller a host receives for a web view, joining three things: the journal entry
 * at its index, the fake web view it hands out and the child windows it owns. Calls the double
 * supports are defined in the source file and go through usable first; the rest answer E_NOTIMPL
 * at once. The windows report back through a callback when the host window is destroyed under
 * them.
 */
#pragma once
// A controller: the web view's place in its parent window (bounds, visibility, focus, background
// colour), each change recorded as a call of its web view.

#include <cstddef>
#include <memory>

#include "double_context.h"
#include "fake_browser_windows.h"
#include "fake_core_webview.h"
#include "platform/engine/webview2/com_object.h"

namespace orvanta::windows_backend::webview2_double {

// Reference counted through ComObject, so it lives as long as someone holds it; Close ends its
// use, not its lifetime.
class FakeController final : public ComObject<ICoreWebView2Controller2> {
 public:
  // Made on the web view's thread, with the runtime's windows inside the parent.
  FakeController(DoubleContext context, std::size_t index, ComPtr<FakeCoreWebView> webview, HWND parent)
      : context_(std::move(context)), index_(index), webview_(std::move(webview)),
        windows_(std::make_unique<FakeBrowserWindows>(context_, index_, parent, [this] { parent_destroyed(); })) {}

  // ICoreWebView2Controller2 extends ICoreWebView2Controller, which the runtime answers for too.
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** out) override;

  HRESULT STDMETHODCALLTYPE get_IsVisible(BOOL* visible) override;
  HRESULT STDMETHODCALLTYPE put_IsVisible(BOOL visible) override;
  HRESULT STDMETHODCALLTYPE get_Bounds(RECT* bounds) override;
  HRESULT STDMETHODCALLTYPE put_Bounds(RECT bounds) override;
  // The methods answered with E_NOTIMPL leave their out parameters untouched and write nothing to
  // the journal, not even when called from another thread.
  HRESULT STDMETHODCALLTYPE get_ZoomFactor(double*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE put_ZoomFactor(double) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE add_ZoomFactorChanged(ICoreWebView2ZoomFactorChangedEventHandler*, EventRegistrationToken*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE remove_ZoomFactorChanged(EventRegistrationToken) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE SetBoundsAndZoomFactor(RECT, double) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE MoveFocus(COREWEBVIEW2_MOVE_FOCUS_REASON reason) override;
  HRESULT STDMETHODCALLTYPE add_MoveFocusRequested(ICoreWebView2MoveFocusRequestedEventHandler*, EventRegistrationToken*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE remove_MoveFocusRequested(EventRegistrationToken) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE add_GotFocus(ICoreWebView2FocusChangedEventHandler*, EventRegistrationToken*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE remove_GotFocus(EventRegistrationToken) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE add_LostFocus(ICoreWebView2FocusChangedEventHandler*, EventRegistrationToken*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE remove_LostFocus(EventRegistrationToken) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE add_AcceleratorKeyPressed(ICoreWebView2AcceleratorKeyPressedEventHandler*, EventRegistrationToken*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE remove_AcceleratorKeyPressed(EventRegistrationToken) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE get_ParentWindow(HWND*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE put_ParentWindow(HWND) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE NotifyParentWindowPositionChanged() override;
  HRESULT STDMETHODCALLTYPE Close() override;
  HRESULT STDMETHODCALLTYPE get_CoreWebView2(ICoreWebView2** webview) override;

  HRESULT STDMETHODCALLTYPE get_DefaultBackgroundColor(COREWEBVIEW2_COLOR* color) override;
  HRESULT STDMETHODCALLTYPE put_DefaultBackgroundColor(COREWEBVIEW2_COLOR color) override;

 private:
  // Returns true if the call may go on; otherwise failure holds the result to return, and the
  // refusal is already in the journal.
  bool usable(const char* method, HRESULT& failure);
  // Called by the windows, not by the host, so it does not pass through usable.
  void parent_destroyed();

  DoubleContext context_;
  // The position of this web view in the journal's list. It is looked up with at, so the entry
  // must exist before a call uses it.
  std::size_t index_;
  // A shared reference: a host that obtained the web view can keep it after the controller is
  // gone.
  ComPtr<FakeCoreWebView> webview_;
  // Its constructor takes context_ and index_, so they must stay declared above it. Its callback
  // holds this controller's address; being declared after webview_, the windows are destroyed
  // first, and their destructor detaches the callback while the web view still exists.
  std::unique_ptr<FakeBrowserWindows> windows_;
  // Goes to true once, by Close or by the loss of the parent window, and is not reset.
  bool closed_ = false;
};

}  // namespace orvanta::windows_backend::webview2_double
