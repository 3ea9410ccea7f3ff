/*
 * Answers the questions handlers ask about an event, from values set when the arguments object was
 * made. Text is stored narrow and goes out through give_text; numbers and flags are written after
 * a null check. Only the new-window arguments carry anything back: handlers store a window or a
 * handled flag, and whoever raised the event reads them through handled() and new_window_given().
 */
#include "fake_event_args.h"

#include <nlohmann/json.hpp>

#include "com_text.h"

namespace orvanta::windows_backend::webview2_double {

HRESULT FakeWebMessageReceivedEventArgs::get_Source(LPWSTR* value) { return give_text(source_, value); }

HRESULT FakeWebMessageReceivedEventArgs::get_WebMessageAsJson(LPWSTR* value) {
  // A message that is no string already holds JSON, so {"a":1} goes out unchanged, while the
  // string hi goes out as "hi" with its quotes.
  if (!as_string_) return give_text(text_, value);
  // The page posted a string, so its JSON is that string quoted; invalid UTF-8 is replaced
  // rather than refused, as the page's own text never holds any.
  return give_text(nlohmann::json(text_).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace),
                   value);
}

// icorewebview2webmessagereceivedeventargs#trygetwebmessageasstring: a message that is not a
// string gives no text and E_INVALIDARG.
HRESULT FakeWebMessageReceivedEventArgs::TryGetWebMessageAsString(LPWSTR* value) {
  if (!value) return E_POINTER;
  // The output is nulled before failing, so a caller that frees it regardless frees nothing.
  if (!as_string_) {
    *value = nullptr;
    return E_INVALIDARG;
  }
  return give_text(text_, value);
}

HRESULT FakeContentLoadingEventArgs::get_IsErrorPage(BOOL* value) {
  if (!value) return E_POINTER;
  *value = FALSE;
  return S_OK;
}

// FakeFrame passes the number its begin_navigation was given, so a handler can match this event to
// the NavigationStarting before it.
HRESULT FakeContentLoadingEventArgs::get_NavigationId(UINT64* value) {
  if (!value) return E_POINTER;
  *value = navigation_;
  return S_OK;
}

HRESULT FakeNavigationCompletedEventArgs::get_IsSuccess(BOOL* value) {
  if (!value) return E_POINTER;
  *value = TRUE;
  return S_OK;
}

HRESULT FakeNavigationCompletedEventArgs::get_WebErrorStatus(COREWEBVIEW2_WEB_ERROR_STATUS* value) {
  if (!value) return E_POINTER;
  *value = COREWEBVIEW2_WEB_ERROR_STATUS_UNKNOWN;
  return S_OK;
}

HRESULT FakeNavigationCompletedEventArgs::get_NavigationId(UINT64* value) {
  if (!value) return E_POINTER;
  *value = navigation_;
  return S_OK;
}

// The temporary pointer adds a reference and Detach hands it to the caller, who must release it;
// frame_ keeps its own.
HRESULT FakeFrameCreatedEventArgs::get_Frame(ICoreWebView2Frame** value) {
  if (!value) return E_POINTER;
  *value = ComPtr<ICoreWebView2Frame>(frame_).Detach();
  return S_OK;
}

HRESULT FakeNavigationStartingEventArgs::get_Uri(LPWSTR* value) { return give_text(uri_, value); }

HRESULT FakeNavigationStartingEventArgs::get_NavigationId(UINT64* value) {
  if (!value) return E_POINTER;
  *value = navigation_;
  return S_OK;
}

HRESULT FakeSourceChangedEventArgs::get_IsNewDocument(BOOL* value) {
  if (!value) return E_POINTER;
  *value = TRUE;
  return S_OK;
}

HRESULT FakeDOMContentLoadedEventArgs::get_NavigationId(UINT64* value) {
  if (!value) return E_POINTER;
  *value = navigation_;
  return S_OK;
}

HRESULT FakeNewWindowRequestedEventArgs::get_Uri(LPWSTR* value) { return give_text(uri_, value); }

// Keeps a reference to the window and drops that of an earlier one. Null is accepted and makes
// new_window_given() false again.
HRESULT FakeNewWindowRequestedEventArgs::put_NewWindow(ICoreWebView2* window) {
  new_window_ = window;
  return S_OK;
}

// Gives null with S_OK when no window was set.
HRESULT FakeNewWindowRequestedEventArgs::get_NewWindow(ICoreWebView2** window) {
  if (!window) return E_POINTER;
  *window = ComPtr<ICoreWebView2>(new_window_).Detach();
  return S_OK;
}

// Any nonzero BOOL counts as handled: after 5 is put, get_Handled gives TRUE, which is 1.
HRESULT FakeNewWindowRequestedEventArgs::put_Handled(BOOL handled) {
  handled_ = handled != FALSE;
  return S_OK;
}

HRESULT FakeNewWindowRequestedEventArgs::get_Handled(BOOL* handled) {
  if (!handled) return E_POINTER;
  *handled = handled_ ? TRUE : FALSE;
  return S_OK;
}

HRESULT FakeNewWindowRequestedEventArgs::get_IsUserInitiated(BOOL* value) {
  if (!value) return E_POINTER;
  *value = user_initiated_ ? TRUE : FALSE;
  return S_OK;
}

}  // namespace orvanta::windows_backend::webview2_double
