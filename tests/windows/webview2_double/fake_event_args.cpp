#include "fake_event_args.h"

#include <nlohmann/json.hpp>

#include "com_text.h"

namespace orvanta::windows_backend::webview2_double {

HRESULT FakeWebMessageReceivedEventArgs::get_Source(LPWSTR* value) { return give_text(source_, value); }

HRESULT FakeWebMessageReceivedEventArgs::get_WebMessageAsJson(LPWSTR* value) {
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

}  // namespace orvanta::windows_backend::webview2_double
