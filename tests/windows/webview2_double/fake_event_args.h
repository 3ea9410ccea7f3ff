#pragma once
// The arguments of the web view's message and navigation events.

#include <cstdint>
#include <string>

#include "platform/windows/com_object.h"

namespace orvanta::windows_backend::webview2_double {

// A text the page posted with chrome.webview.postMessage, from the document at source.
class FakeWebMessageReceivedEventArgs final
    : public ComObject<ICoreWebView2WebMessageReceivedEventArgs> {
 public:
  FakeWebMessageReceivedEventArgs(std::string source, std::string text)
      : source_(std::move(source)), text_(std::move(text)) {}

  HRESULT STDMETHODCALLTYPE get_Source(LPWSTR* value) override;
  HRESULT STDMETHODCALLTYPE get_WebMessageAsJson(LPWSTR* value) override;
  HRESULT STDMETHODCALLTYPE TryGetWebMessageAsString(LPWSTR* value) override;

 private:
  std::string source_;
  std::string text_;
};

class FakeContentLoadingEventArgs final : public ComObject<ICoreWebView2ContentLoadingEventArgs> {
 public:
  explicit FakeContentLoadingEventArgs(std::uint64_t navigation) : navigation_(navigation) {}

  HRESULT STDMETHODCALLTYPE get_IsErrorPage(BOOL* value) override;
  HRESULT STDMETHODCALLTYPE get_NavigationId(UINT64* value) override;

 private:
  std::uint64_t navigation_;
};

// Every navigation of the double succeeds.
class FakeNavigationCompletedEventArgs final
    : public ComObject<ICoreWebView2NavigationCompletedEventArgs> {
 public:
  explicit FakeNavigationCompletedEventArgs(std::uint64_t navigation) : navigation_(navigation) {}

  HRESULT STDMETHODCALLTYPE get_IsSuccess(BOOL* value) override;
  HRESULT STDMETHODCALLTYPE get_WebErrorStatus(COREWEBVIEW2_WEB_ERROR_STATUS* value) override;
  HRESULT STDMETHODCALLTYPE get_NavigationId(UINT64* value) override;

 private:
  std::uint64_t navigation_;
};

}  // namespace orvanta::windows_backend::webview2_double
