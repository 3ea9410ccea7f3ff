/*
 * Answers a host's controller calls by checking them, writing them to the journal and applying
 * them to real child windows. A call first passes usable, which refuses it on the wrong thread,
 * after the browser process has exited or once the controller is closed. Visibility, bounds and
 * background live in the journal's entry for this web view, so the getters read back what the
 * setters stored there and a test sees the same values. The controller ends in one of two ways, by
 * Close or by the destruction of its parent window, and closed_ keeps the second from following
 * the first.
 */
#include "fake_controller.h"

namespace orvanta::windows_backend::webview2_double {
namespace {

// The runtime's default background is opaque white.
constexpr COREWEBVIEW2_COLOR kDefaultBackground{255, 255, 255, 255};

// A value outside the three known reasons is written as its number, so the journal still shows
// what the host passed: 7 gives "7".
std::string focus_reason(COREWEBVIEW2_MOVE_FOCUS_REASON reason) {
  switch (reason) {
    case COREWEBVIEW2_MOVE_FOCUS_REASON_PROGRAMMATIC: return "PROGRAMMATIC";
    case COREWEBVIEW2_MOVE_FOCUS_REASON_NEXT: return "NEXT";
    case COREWEBVIEW2_MOVE_FOCUS_REASON_PREVIOUS: return "PREVIOUS";
  }
  return std::to_string(static_cast<int>(reason));
}

}  // namespace

HRESULT FakeController::QueryInterface(REFIID id, void** out) {
  // Only the base interface needs an answer here; other ids, and a null out, go on to ComObject.
  // The reference added belongs to the caller, who must release it.
  if (out && id == IID_ICoreWebView2Controller) {
    *out = static_cast<ICoreWebView2Controller*>(this);
    AddRef();
    return S_OK;
  }
  return ComObject::QueryInterface(id, out);
}

bool FakeController::usable(const char* method, HRESULT& failure) {
  // The shared check knows the thread and the browser process but not this object, so the
  // controller's own closed flag is handed to it.
  return context_.usable(method, closed_, failure);
}

HRESULT FakeController::get_IsVisible(BOOL* visible) {
  // A null pointer is answered before usable runs, so it returns E_POINTER even on a closed
  // controller and writes nothing to the journal. The other getters keep this order.
  if (!visible) return E_POINTER;
  if (HRESULT failure = S_OK; !usable("get_IsVisible", failure)) return failure;
  *visible = context_.journal->read([&](const JournalData& data) { return data.webviews.at(index_).visible; })
                 ? TRUE
                 : FALSE;
  return S_OK;
}

HRESULT FakeController::put_IsVisible(BOOL visible) {
  if (HRESULT failure = S_OK; !usable("put_IsVisible", failure)) return failure;
  context_.journal->change([&](JournalData& data) {
    auto& webview = data.webviews.at(index_);
    // Any nonzero BOOL counts as visible: 5 is stored as true and recorded as "put_IsVisible 1".
    webview.visible = visible != FALSE;
    webview.calls.push_back(visible ? "put_IsVisible 1" : "put_IsVisible 0");
  });
  return S_OK;
}

HRESULT FakeController::get_Bounds(RECT* bounds) {
  if (!bounds) return E_POINTER;
  if (HRESULT failure = S_OK; !usable("get_Bounds", failure)) return failure;
  *bounds = context_.journal->read([&](const JournalData& data) { return data.webviews.at(index_).bounds; });
  return S_OK;
}

HRESULT FakeController::put_Bounds(RECT bounds) {
  if (HRESULT failure = S_OK; !usable("put_Bounds", failure)) return failure;
  context_.journal->change([&](JournalData& data) {
    auto& webview = data.webviews.at(index_);
    webview.bounds = bounds;
    // The call is written as edges, not as a size: a rectangle from (10, 20) to (110, 220) gives
    // "put_Bounds 10 20 110 220", while place makes the window 100 wide and 200 high.
    webview.calls.push_back("put_Bounds " + std::to_string(bounds.left) + " " + std::to_string(bounds.top) +
                            " " + std::to_string(bounds.right) + " " + std::to_string(bounds.bottom));
  });
  windows_->place(bounds);
  return S_OK;
}

HRESULT FakeController::MoveFocus(COREWEBVIEW2_MOVE_FOCUS_REASON reason) {
  if (HRESULT failure = S_OK; !usable("MoveFocus", failure)) return failure;
  // The request is recorded before the focus moves, so it stands in the journal ahead of anything
  // the focus change sets off.
  context_.journal->record(index_, "MoveFocus " + focus_reason(reason));
  windows_->focus();
  return S_OK;
}

HRESULT FakeController::NotifyParentWindowPositionChanged() {
  if (HRESULT failure = S_OK; !usable("NotifyParentWindowPositionChanged", failure)) return failure;
  context_.journal->record(index_, "NotifyParentWindowPositionChanged");
  return S_OK;
}

HRESULT FakeController::Close() {
  // A second Close is refused like any other call on a closed controller, and is written down as a
  // misuse.
  if (HRESULT failure = S_OK; !usable("Close", failure)) return failure;
  // Set before the teardown, so that a call reaching the controller while it runs is already
  // refused.
  closed_ = true;
  webview_->close();
  // This also detaches the callback to parent_destroyed, so destroying the windows here, or the
  // host later, is not taken for a host that forgot to close.
  windows_->destroy();
  context_.journal->change([&](JournalData& data) {
    auto& webview = data.webviews.at(index_);
    webview.closed = true;
    webview.calls.emplace_back("Close");
  });
  return S_OK;
}

// The runtime closes the controller when its parent window is destroyed (feedback tracker #4206),
// so a host closes the web view before it destroys the window, as Microsoft's sample does.
void FakeController::parent_destroyed() {
  if (closed_) return;
  // This runs inside the WM_DESTROY of the outer child window, so the windows are left to the
  // destruction already under way. No "Close" is added to the calls, because the host made none.
  closed_ = true;
  webview_->close();
  context_.journal->change([&](JournalData& data) {
    data.webviews.at(index_).closed = true;
    data.misuses.emplace_back("the parent window was destroyed before the controller was closed");
  });
}

HRESULT FakeController::get_CoreWebView2(ICoreWebView2** webview) {
  if (!webview) return E_POINTER;
  if (HRESULT failure = S_OK; !usable("get_CoreWebView2", failure)) return failure;
  *webview = ComPtr<ICoreWebView2>(webview_).Detach();
  return S_OK;
}

HRESULT FakeController::get_DefaultBackgroundColor(COREWEBVIEW2_COLOR* color) {
  if (!color) return E_POINTER;
  if (HRESULT failure = S_OK; !usable("get_DefaultBackgroundColor", failure)) return failure;
  *color = context_.journal->read([&](const JournalData& data) {
    // The journal holds no colour until the host sets one, so a test can tell an untouched
    // background from one set to white.
    return data.webviews.at(index_).background.value_or(kDefaultBackground);
  });
  return S_OK;
}

HRESULT FakeController::put_DefaultBackgroundColor(COREWEBVIEW2_COLOR color) {
  if (HRESULT failure = S_OK; !usable("put_DefaultBackgroundColor", failure)) return failure;
  // The runtime takes only fully opaque or fully transparent colours.
  if (color.A != 0 && color.A != 255) {
    // A refused colour, such as one with alpha 128, leaves the stored background as it was and
    // adds no call to the web view's list.
    context_.journal->misuse("put_DefaultBackgroundColor with a semi-transparent colour");
    return E_INVALIDARG;
  }
  context_.journal->change([&](JournalData& data) {
    auto& webview = data.webviews.at(index_);
    webview.background = color;
    webview.calls.push_back("put_DefaultBackgroundColor " + std::to_string(color.R) + " " +
                            std::to_string(color.G) + " " + std::to_string(color.B) + " " +
                            std::to_string(color.A));
  });
  return S_OK;
}

}  // namespace orvanta::windows_backend::webview2_double
