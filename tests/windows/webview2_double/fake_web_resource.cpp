/*
 * Plays one intercepted request from the moment it is raised until its outcome is in the journal.
 * The event's arguments hold the request, take a response through put_Response and count the
 * deferrals that handlers open. Once the handlers have returned and the count is zero, finish
 * reads the response back through its COM interfaces and stores it under the request's number.
 * From then on put_Response is refused. The calls that change the event or complete a deferral
 * must come from the context's own thread.
 */
#include "fake_web_resource.h"

#include <shlwapi.h>

#include <array>

#include "com_text.h"

namespace orvanta::windows_backend::webview2_double {

FakeWebResourceRequest::FakeWebResourceRequest(std::string uri, std::string method,
                                               HeaderList headers,
                                               const std::vector<std::uint8_t>& body)
    : uri_(std::move(uri)),
      method_(std::move(method)),
      headers_(make_com<FakeRequestHeaders>(std::move(headers))) {
  // SHCreateMemStream copies the bytes and returns a stream that already carries one reference, so
  // Attach takes it over without adding another. An empty body leaves content_ null.
  if (!body.empty()) content_.Attach(SHCreateMemStream(body.data(), static_cast<UINT>(body.size())));
}

HRESULT FakeWebResourceRequest::get_Uri(LPWSTR* uri) { return give_text(uri_, uri); }
HRESULT FakeWebResourceRequest::get_Method(LPWSTR* method) { return give_text(method_, method); }

HRESULT FakeWebResourceRequest::get_Content(IStream** content) {
  // The getters here copy the ComPtr, which adds a reference, and Detach hands that reference to
  // the caller, who must release it. A null member is handed out as null together with S_OK.
  if (!content) return E_POINTER;
  *content = ComPtr<IStream>(content_).Detach();
  return S_OK;
}

HRESULT FakeWebResourceRequest::get_Headers(ICoreWebView2HttpRequestHeaders** headers) {
  if (!headers) return E_POINTER;
  *headers = ComPtr<ICoreWebView2HttpRequestHeaders>(headers_).Detach();
  return S_OK;
}

FakeWebResourceResponse::FakeWebResourceResponse(IStream* content, int status, std::string reason,
                                                 HeaderList headers)
    : content_(content),
      status_(status),
      reason_(std::move(reason)),
      headers_(make_com<FakeResponseHeaders>(std::move(headers))) {}

HRESULT FakeWebResourceResponse::get_Content(IStream** content) {
  if (!content) return E_POINTER;
  *content = ComPtr<IStream>(content_).Detach();
  return S_OK;
}
HRESULT FakeWebResourceResponse::put_Content(IStream* content) {
  content_ = content;
  return S_OK;
}
HRESULT FakeWebResourceResponse::get_Headers(ICoreWebView2HttpResponseHeaders** headers) {
  if (!headers) return E_POINTER;
  *headers = ComPtr<ICoreWebView2HttpResponseHeaders>(headers_).Detach();
  return S_OK;
}
HRESULT FakeWebResourceResponse::get_StatusCode(int* status) {
  if (!status) return E_POINTER;
  *status = status_;
  return S_OK;
}
HRESULT FakeWebResourceResponse::put_StatusCode(int status) {
  status_ = status;
  return S_OK;
}
HRESULT FakeWebResourceResponse::get_ReasonPhrase(LPWSTR* reason) { return give_text(reason_, reason); }
HRESULT FakeWebResourceResponse::put_ReasonPhrase(LPCWSTR reason) {
  reason_ = text_of(reason);
  return S_OK;
}

// icorewebview2deferral#complete: the deferral, like put_Response, is the UI thread's
// (concepts/threading-model); a call from another thread is refused.
HRESULT FakeDeferral::Complete() {
  if (!context_.on_own_thread("ICoreWebView2Deferral::Complete")) return RPC_E_WRONG_THREAD;
  // An empty function is the mark of a deferral already completed, so a second Complete must not
  // lower the count of open deferrals again.
  if (!completed_) {
    context_.journal->misuse("ICoreWebView2Deferral::Complete called twice");
    return HRESULT_FROM_WIN32(ERROR_INVALID_STATE);
  }
  // The callback holds a reference to the event's arguments. Moving it to a local and clearing the
  // member before the call makes a Complete from inside the callback count as the second one, and
  // lets that reference go when this method returns.
  const auto completed = std::move(completed_);
  completed_ = nullptr;
  completed();
  return S_OK;
}

FakeWebResourceRequestedEventArgs::FakeWebResourceRequestedEventArgs(
    DoubleContext context, std::uint64_t number, ComPtr<FakeWebResourceRequest> request,
    COREWEBVIEW2_WEB_RESOURCE_CONTEXT resource_context)
    : context_(std::move(context)),
      number_(number),
      request_(std::move(request)),
      resource_context_(resource_context) {}

HRESULT FakeWebResourceRequestedEventArgs::get_Request(ICoreWebView2WebResourceRequest** request) {
  if (!request) return E_POINTER;
  *request = ComPtr<ICoreWebView2WebResourceRequest>(request_).Detach();
  return S_OK;
}

HRESULT FakeWebResourceRequestedEventArgs::get_Response(ICoreWebView2WebResourceResponse** response) {
  if (!response) return E_POINTER;
  *response = ComPtr<ICoreWebView2WebResourceResponse>(response_).Detach();
  return S_OK;
}

HRESULT FakeWebResourceRequestedEventArgs::put_Response(ICoreWebView2WebResourceResponse* response) {
  if (!context_.on_own_thread("ICoreWebView2WebResourceRequestedEventArgs::put_Response")) {
    return RPC_E_WRONG_THREAD;
  }
  // Until the request is finished a later response replaces an earlier one, and null takes it
  // back, which sends the request to the network.
  if (finished_) {
    context_.journal->misuse("put_Response after the request was answered");
    return HRESULT_FROM_WIN32(ERROR_INVALID_STATE);
  }
  response_ = response;
  return S_OK;
}

HRESULT FakeWebResourceRequestedEventArgs::GetDeferral(ICoreWebView2Deferral** deferral) {
  if (!deferral) return E_POINTER;
  if (!context_.on_own_thread("ICoreWebView2WebResourceRequestedEventArgs::GetDeferral")) {
    return RPC_E_WRONG_THREAD;
  }
  // With two deferrals the count is 2. If one completes inside a handler it drops to 1, so
  // handlers_returned does not finish, and the second Complete brings it to 0 and does.
  ++open_deferrals_;
  // The deferral keeps these arguments alive until it completes, as the runtime's does.
  ComPtr<FakeWebResourceRequestedEventArgs> self(this);
  *deferral = make_com<FakeDeferral>(context_, [self] {
                --self->open_deferrals_;
                // A deferral completed while handlers are still running must not finish the
                // request, because a later handler may still put a response.
                if (self->handlers_done_ && self->open_deferrals_ == 0) self->finish();
              }).Detach();
  return S_OK;
}

HRESULT FakeWebResourceRequestedEventArgs::get_ResourceContext(COREWEBVIEW2_WEB_RESOURCE_CONTEXT* context) {
  if (!context) return E_POINTER;
  *context = resource_context_;
  return S_OK;
}

void FakeWebResourceRequestedEventArgs::handlers_returned() {
  handlers_done_ = true;
  if (open_deferrals_ == 0) finish();
}

void FakeWebResourceRequestedEventArgs::finish() {
  // GetDeferral still works after the handlers have returned, so the count can reach zero more
  // than once; only the first time may write the outcome.
  if (finished_) return;
  finished_ = true;
  RecordedResponse recorded = response_ ? read_response(response_.Get()) : RecordedResponse{};
  recorded.raised = true;
  // icorewebview2webresourcerequestedeventargs: without a response the request goes on to the network.
  recorded.to_network = !response_;
  context_.journal->change([&](JournalData& data) {
    RequestOutcome& outcome = data.requests[number_];
    // A worker's request raised on several web views keeps the first answer.
    if (outcome.finished) return;
    // The whole outcome is replaced below, so what was noted about where the request was raised
    // has to be carried over first.
    recorded.raised_on = outcome.response.raised_on;
    outcome = RequestOutcome{true, std::move(recorded)};
  });
}

RecordedResponse read_response(ICoreWebView2WebResourceResponse* response) {
  RecordedResponse recorded;
  recorded.answered = true;
  response->get_StatusCode(&recorded.status);
  LPWSTR reason = nullptr;
  if (SUCCEEDED(response->get_ReasonPhrase(&reason))) recorded.reason = take_text(reason);

  ComPtr<ICoreWebView2HttpResponseHeaders> headers;
  ComPtr<ICoreWebView2HttpHeadersCollectionIterator> iterator;
  if (SUCCEEDED(response->get_Headers(&headers)) && headers &&
      SUCCEEDED(headers->GetIterator(&iterator)) && iterator) {
    BOOL has_current = FALSE;
    // The loop asks for a current header before each step, so an empty collection adds nothing;
    // has_next is there only because MoveNext needs somewhere to write. A failing call ends the
    // loop and keeps the headers read so far.
    while (SUCCEEDED(iterator->get_HasCurrentHeader(&has_current)) && has_current) {
      LPWSTR name = nullptr;
      LPWSTR value = nullptr;
      if (FAILED(iterator->GetCurrentHeader(&name, &value))) break;
      std::string name_text = take_text(name);
      recorded.headers.emplace_back(std::move(name_text), take_text(value));
      BOOL has_next = FALSE;
      if (FAILED(iterator->MoveNext(&has_next))) break;
    }
  }

  ComPtr<IStream> content;
  if (SUCCEEDED(response->get_Content(&content)) && content) {
    std::array<std::uint8_t, 16384> chunk{};
    for (;;) {
      ULONG read = 0;
      const HRESULT result = content->Read(chunk.data(), static_cast<ULONG>(chunk.size()), &read);
      // A stream may deliver its last bytes together with S_FALSE, so they are appended before the
      // result is looked at. A body of 20000 bytes comes as 16384 and then 3616.
      recorded.body.insert(recorded.body.end(), chunk.begin(), chunk.begin() + read);
      if (FAILED(result) || result == S_FALSE || read == 0) break;
    }
  }
  return recorded;
}

}  // namespace orvanta::windows_backend::webview2_double
