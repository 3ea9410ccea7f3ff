#pragma once
// One intercepted request: the request the page made, the response the backend makes through the
// environment, the event's arguments and their deferral. The request is answered once: when the
// handlers return without a deferral, or when the deferral completes.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "double_context.h"
#include "fake_http_headers.h"
#include "journal.h"
#include "platform/engine/webview2/com_object.h"

namespace orvanta::windows_backend::webview2_double {

class FakeWebResourceRequest final : public ComObject<ICoreWebView2WebResourceRequest> {
 public:
  FakeWebResourceRequest(std::string uri, std::string method, HeaderList headers,
                         const std::vector<std::uint8_t>& body);

  HRESULT STDMETHODCALLTYPE get_Uri(LPWSTR* uri) override;
  HRESULT STDMETHODCALLTYPE put_Uri(LPCWSTR) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE get_Method(LPWSTR* method) override;
  HRESULT STDMETHODCALLTYPE put_Method(LPCWSTR) override { return E_NOTIMPL; }
  // Null for a request without a body.
  HRESULT STDMETHODCALLTYPE get_Content(IStream** content) override;
  HRESULT STDMETHODCALLTYPE put_Content(IStream*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE get_Headers(ICoreWebView2HttpRequestHeaders** headers) override;

 private:
  std::string uri_;
  std::string method_;
  ComPtr<FakeRequestHeaders> headers_;
  ComPtr<IStream> content_;
};

// What CreateWebResourceResponse makes: it keeps the four things it was given.
class FakeWebResourceResponse final : public ComObject<ICoreWebView2WebResourceResponse> {
 public:
  FakeWebResourceResponse(IStream* content, int status, std::string reason, HeaderList headers);

  HRESULT STDMETHODCALLTYPE get_Content(IStream** content) override;
  HRESULT STDMETHODCALLTYPE put_Content(IStream* content) override;
  HRESULT STDMETHODCALLTYPE get_Headers(ICoreWebView2HttpResponseHeaders** headers) override;
  HRESULT STDMETHODCALLTYPE get_StatusCode(int* status) override;
  HRESULT STDMETHODCALLTYPE put_StatusCode(int status) override;
  HRESULT STDMETHODCALLTYPE get_ReasonPhrase(LPWSTR* reason) override;
  HRESULT STDMETHODCALLTYPE put_ReasonPhrase(LPCWSTR reason) override;

 private:
  ComPtr<IStream> content_;
  int status_;
  std::string reason_;
  ComPtr<FakeResponseHeaders> headers_;
};

class FakeDeferral final : public ComObject<ICoreWebView2Deferral> {
 public:
  FakeDeferral(DoubleContext context, std::function<void()> completed)
      : context_(std::move(context)), completed_(std::move(completed)) {}

  HRESULT STDMETHODCALLTYPE Complete() override;

 private:
  DoubleContext context_;
  std::function<void()> completed_;  // emptied by the first Complete
};

class FakeWebResourceRequestedEventArgs final
    : public ComObject<ICoreWebView2WebResourceRequestedEventArgs> {
 public:
  // The outcome goes to the journal under the request's number.
  FakeWebResourceRequestedEventArgs(DoubleContext context, std::uint64_t number,
                                    ComPtr<FakeWebResourceRequest> request,
                                    COREWEBVIEW2_WEB_RESOURCE_CONTEXT resource_context);

  HRESULT STDMETHODCALLTYPE get_Request(ICoreWebView2WebResourceRequest** request) override;
  HRESULT STDMETHODCALLTYPE get_Response(ICoreWebView2WebResourceResponse** response) override;
  HRESULT STDMETHODCALLTYPE put_Response(ICoreWebView2WebResourceResponse* response) override;
  HRESULT STDMETHODCALLTYPE GetDeferral(ICoreWebView2Deferral** deferral) override;
  HRESULT STDMETHODCALLTYPE get_ResourceContext(COREWEBVIEW2_WEB_RESOURCE_CONTEXT* context) override;

  // Called once every handler has returned.
  void handlers_returned();

 private:
  void finish();

  DoubleContext context_;
  std::uint64_t number_;
  ComPtr<FakeWebResourceRequest> request_;
  COREWEBVIEW2_WEB_RESOURCE_CONTEXT resource_context_;
  ComPtr<ICoreWebView2WebResourceResponse> response_;
  int open_deferrals_ = 0;
  bool handlers_done_ = false;
  bool finished_ = false;
};

// The response as the page would receive it, read through its interface; the body from the
// stream's current position, as it was handed over.
RecordedResponse read_response(ICoreWebView2WebResourceResponse* response);

}  // namespace orvanta::windows_backend::webview2_double
