#pragma once
// The arguments of the web view's (and its frames') message, navigation and frame events.

#include <cstdint>
#include <string>

#include "platform/engine/webview2/com_object.h"

namespace orvanta::windows_backend::webview2_double {

// What the page posted with chrome.webview.postMessage, from the document at source: a text, or
// (as_string off) any other value, given as its JSON.
class FakeWebMessageReceivedEventArgs final
    : public ComObject<ICoreWebView2WebMessageReceivedEventArgs> {
 public:
  FakeWebMessageReceivedEventArgs(std::string source, std::string text, bool as_string = true)
      : source_(std::move(source)), text_(std::move(text)), as_string_(as_string) {}

  HRESULT STDMETHODCALLTYPE get_Source(LPWSTR* value) override;
  HRESULT STDMETHODCALLTYPE get_WebMessageAsJson(LPWSTR* value) override;
  HRESULT STDMETHODCALLTYPE TryGetWebMessageAsString(LPWSTR* value) override;

 private:
  std::string source_;
  std::string text_;
  bool as_string_;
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

// A new document: the double's navigations always bring one.
class FakeSourceChangedEventArgs final : public ComObject<ICoreWebView2SourceChangedEventArgs> {
 public:
  HRESULT STDMETHODCALLTYPE get_IsNewDocument(BOOL* value) override;
};

class FakeDOMContentLoadedEventArgs final : public ComObject<ICoreWebView2DOMContentLoadedEventArgs> {
 public:
  explicit FakeDOMContentLoadedEventArgs(std::uint64_t navigation) : navigation_(navigation) {}

  HRESULT STDMETHODCALLTYPE get_NavigationId(UINT64* value) override;

 private:
  std::uint64_t navigation_;
};

class FakeFrameCreatedEventArgs final : public ComObject<ICoreWebView2FrameCreatedEventArgs> {
 public:
  explicit FakeFrameCreatedEventArgs(ComPtr<ICoreWebView2Frame> frame) : frame_(std::move(frame)) {}

  HRESULT STDMETHODCALLTYPE get_Frame(ICoreWebView2Frame** value) override;

 private:
  // An owning reference: the frame cannot be freed while these arguments exist.
  ComPtr<ICoreWebView2Frame> frame_;
};

// Only the URI: the double's navigations are never redirected, cancelled or started by a user.
class FakeNavigationStartingEventArgs final : public ComObject<ICoreWebView2NavigationStartingEventArgs> {
 public:
  FakeNavigationStartingEventArgs(std::string uri, std::uint64_t navigation)
      : uri_(std::move(uri)), navigation_(navigation) {}

  HRESULT STDMETHODCALLTYPE get_Uri(LPWSTR* value) override;
  HRESULT STDMETHODCALLTYPE get_IsUserInitiated(BOOL*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE get_IsRedirected(BOOL*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE get_RequestHeaders(ICoreWebView2HttpRequestHeaders**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE get_Cancel(BOOL*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE put_Cancel(BOOL) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE get_NavigationId(UINT64* value) override;

 private:
  std::string uri_;
  std::uint64_t navigation_;
};

// Which process failed; the double tells nothing more of it.
class FakeProcessFailedEventArgs final : public ComObject<ICoreWebView2ProcessFailedEventArgs> {
 public:
  explicit FakeProcessFailedEventArgs(COREWEBVIEW2_PROCESS_FAILED_KIND kind) : kind_(kind) {}

  HRESULT STDMETHODCALLTYPE get_ProcessFailedKind(COREWEBVIEW2_PROCESS_FAILED_KIND* value) override {
    if (!value) return E_POINTER;
    *value = kind_;
    return S_OK;
  }

 private:
  COREWEBVIEW2_PROCESS_FAILED_KIND kind_;
};

// A page asked for a new window (window.open, a link with a target). The runtime opens the
// content in a popup of its own unless a handler set Handled or gave a NewWindow; the double
// reads both back once the handlers have run.
class FakeNewWindowRequestedEventArgs final : public ComObject<ICoreWebView2NewWindowRequestedEventArgs> {
 public:
  FakeNewWindowRequestedEventArgs(std::string uri, bool user_initiated)
      : uri_(std::move(uri)), user_initiated_(user_initiated) {}

  bool handled() const { return handled_; }
  bool new_window_given() const { return new_window_ != nullptr; }

  HRESULT STDMETHODCALLTYPE get_Uri(LPWSTR* value) override;
  HRESULT STDMETHODCALLTYPE put_NewWindow(ICoreWebView2* window) override;
  HRESULT STDMETHODCALLTYPE get_NewWindow(ICoreWebView2** window) override;
  HRESULT STDMETHODCALLTYPE put_Handled(BOOL handled) override;
  HRESULT STDMETHODCALLTYPE get_Handled(BOOL* handled) override;
  HRESULT STDMETHODCALLTYPE get_IsUserInitiated(BOOL* value) override;
  HRESULT STDMETHODCALLTYPE GetDeferral(ICoreWebView2Deferral**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE get_WindowFeatures(ICoreWebView2WindowFeatures**) override { return E_NOTIMPL; }

 private:
  std::string uri_;
  bool user_initiated_;
  bool handled_ = false;
  ComPtr<ICoreWebView2> new_window_;
};

}  // namespace orvanta::windows_backend::webview2_double
