/*
 * Answers a host's two requests to the environment: a controller for a parent window, and a web
 * resource response. A controller request adds a web view record to the journal, then makes the
 * web view and its controller on that record's index. The result reaches the host through the
 * mailbox instead of a direct call to its handler. A response is built at once and returned
 * through the caller's pointer.
 */
#include "fake_environment.h"

#include "com_text.h"
#include "fake_controller.h"
#include "fake_web_resource.h"

namespace orvanta::windows_backend::webview2_double {

HRESULT FakeEnvironment::CreateCoreWebView2Controller(
    HWND parent, ICoreWebView2CreateCoreWebView2ControllerCompletedHandler* handler) {
  if (!handler) return E_POINTER;
  if (!context_.on_own_thread("CreateCoreWebView2Controller")) return RPC_E_WRONG_THREAD;
  std::size_t index = 0;
  context_.journal->change([&](JournalData& data) {
    // The size before the append is the new record's index, so the first web view gets 0. Reading
    // it in the same change as the append keeps number and record together.
    index = data.webviews.size();
    WebViewRecord& webview = data.webviews.emplace_back();
    webview.parent = parent;
    webview.calls.emplace_back("CreateCoreWebView2Controller");
  });
  auto webview = make_com<FakeCoreWebView>(context_, index);
  made_(index, webview);
  ComPtr<ICoreWebView2Controller> controller = make_com<FakeController>(context_, index, webview, parent);
  // The posted task holds its own references, so handler and controller outlive this call even if
  // the caller releases its handler on return.
  ComPtr<ICoreWebView2CreateCoreWebView2ControllerCompletedHandler> done(handler);
  context_.mailbox->post([done, controller] { done->Invoke(S_OK, controller.Get()); });
  return S_OK;
}

HRESULT FakeEnvironment::CreateWebResourceResponse(IStream* content, int status, LPCWSTR reason,
                                                   LPCWSTR headers,
                                                   ICoreWebView2WebResourceResponse** response) {
  if (!response) return E_POINTER;
  if (!context_.on_own_thread("CreateWebResourceResponse")) return RPC_E_WRONG_THREAD;
  // An empty reason phrase broke the responses of some runtimes (feedback tracker #1706).
  if (!reason || !*reason) context_.journal->misuse("CreateWebResourceResponse with an empty reason phrase");
  *response = make_com<FakeWebResourceResponse>(content, status, text_of(reason),
                                                parse_header_text(text_of(headers)))
                  .Detach();
  return S_OK;
}

}  // namespace orvanta::windows_backend::webview2_double
