#pragma once
// The environment: makes controllers for parent windows (one web view each, numbered in the order
// they were asked for) and web-resource responses.

#include <functional>

#include "double_context.h"
#include "fake_core_webview.h"
#include "platform/engine/webview2/com_object.h"

namespace orvanta::windows_backend::webview2_double {

class FakeEnvironment final : public ComObject<ICoreWebView2Environment> {
 public:
  // made is told of every web view, on the environment's thread, before its controller is handed out.
  FakeEnvironment(DoubleContext context, std::function<void(std::size_t, ComPtr<FakeCoreWebView>)> made)
      : context_(std::move(context)), made_(std::move(made)) {}

  HRESULT STDMETHODCALLTYPE CreateCoreWebView2Controller(
      HWND parent, ICoreWebView2CreateCoreWebView2ControllerCompletedHandler* handler) override;
  HRESULT STDMETHODCALLTYPE CreateWebResourceResponse(IStream* content, int status, LPCWSTR reason,
                                                      LPCWSTR headers,
                                                      ICoreWebView2WebResourceResponse** response) override;
  HRESULT STDMETHODCALLTYPE get_BrowserVersionString(LPWSTR*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE add_NewBrowserVersionAvailable(ICoreWebView2NewBrowserVersionAvailableEventHandler*, EventRegistrationToken*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE remove_NewBrowserVersionAvailable(EventRegistrationToken) override { return E_NOTIMPL; }

 private:
  DoubleContext context_;
  std::function<void(std::size_t, ComPtr<FakeCoreWebView>)> made_;
};

}  // namespace orvanta::windows_backend::webview2_double
