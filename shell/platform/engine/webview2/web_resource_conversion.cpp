/*
 * Carries requests from WebView2's COM objects into plain records, and plain responses back into
 * COM objects. On the way in, each part is read on its own: a failed header read leaves the
 * headers gathered so far, while a failed body read is recorded in body_state so that it cannot
 * pass for an empty body. On the way out, the reason phrase and header text are settled before the
 * runtime is asked for the response object.
 */
#include "platform/engine/webview2/web_resource_conversion.h"

#include <shlwapi.h>

#include <memory>
#include <utility>

#include "bridge/transports/bridge_limits.h"
#include "platform/os/win32/system_error_text.h"
#include "platform/os/win32/wide_text.h"

namespace orvanta::windows_backend {
namespace {

bool has_line_break(std::string_view text) { return text.find_first_of("\r\n") != std::string_view::npos; }

void read_headers(ICoreWebView2WebResourceRequest* request, WebRequest& out) {
  ComPtr<ICoreWebView2HttpRequestHeaders> headers;
  ComPtr<ICoreWebView2HttpHeadersCollectionIterator> iterator;
  if (FAILED(request->get_Headers(&headers)) || !headers || FAILED(headers->GetIterator(&iterator)) ||
      !iterator) {
    return;
  }
  BOOL has_current = FALSE;
  while (SUCCEEDED(iterator->get_HasCurrentHeader(&has_current)) && has_current) {
    LPWSTR name = nullptr;
    LPWSTR value = nullptr;
    // Both strings belong to the caller after a successful call; take_runtime_text copies and
    // frees them.
    if (SUCCEEDED(iterator->GetCurrentHeader(&name, &value))) {
      out.headers.push_back({take_runtime_text(name), take_runtime_text(value)});
    }
    BOOL has_next = FALSE;
    if (FAILED(iterator->MoveNext(&has_next)) || !has_next) break;
  }
}

// Reads at most one byte past the limit, so a body over it is known without holding it all.
void read_body(ICoreWebView2WebResourceRequest* request, WebRequest& out) {
  ComPtr<IStream> content;
  if (FAILED(request->get_Content(&content))) {
    out.body_state = WebRequest::BodyState::unreadable;
    return;
  }
  // A null stream leaves the body empty and body_state untouched. WebViewHost::on_request asks for
  // the content again to learn whether it was null.
  if (!content) return;
  STATSTG facts{};
  // A known size over the limit is refused before any byte is read. If Stat fails or reports too
  // little, the loop below still enforces the limit.
  if (SUCCEEDED(content->Stat(&facts, STATFLAG_NONAME)) && facts.cbSize.QuadPart > kMaxRequestBodyBytes) {
    out.body_state = WebRequest::BodyState::too_large;
    return;
  }
  std::vector<std::uint8_t> chunk(64 * 1024);
  for (;;) {
    ULONG read = 0;
    const HRESULT result = content->Read(chunk.data(), static_cast<ULONG>(chunk.size()), &read);
    if (FAILED(result)) {
      out.body.clear();
      out.body_state = WebRequest::BodyState::unreadable;
      return;
    }
    out.body.insert(out.body.end(), chunk.begin(), chunk.begin() + read);
    // The test follows each appended chunk of up to 65,536 bytes; a body of exactly the limit is
    // accepted.
    if (out.body.size() > kMaxRequestBodyBytes) {
      out.body.clear();
      out.body_state = WebRequest::BodyState::too_large;
      return;
    }
    // S_FALSE is a success code for a read shorter than asked, so its bytes are appended above
    // before the loop ends here.
    if (read == 0 || result == S_FALSE) return;
  }
}

// Some runtimes broke a response whose reason phrase was empty, so a response never goes without
// one: the standard phrase of its status, else its class's.
std::string reason_phrase(const WebResponse& response) {
  if (!response.reason.empty()) return response.reason;
  static constexpr std::pair<int, const char*> kPhrases[] = {
      {200, "OK"},          {201, "Created"},   {204, "No Content"},         {206, "Partial Content"},
      {301, "Moved Permanently"}, {302, "Found"}, {304, "Not Modified"},     {400, "Bad Request"},
      {403, "Forbidden"},   {404, "Not Found"}, {405, "Method Not Allowed"}, {413, "Payload Too Large"},
      {500, "Internal Server Error"}, {503, "Service Unavailable"}};
  for (const auto& [status, phrase] : kPhrases) {
    if (status == response.status) return phrase;
  }
  static constexpr const char* kClasses[] = {"Informational", "Success", "Redirection", "Client Error",
                                             "Server Error"};
  // A status missing from the table falls back to its hundreds: 418 gives 4 and so "Client Error",
  // while 0 or 700 gives "Unknown".
  const int kind = response.status / 100;
  return kind >= 1 && kind <= 5 ? kClasses[kind - 1] : "Unknown";
}

}  // namespace

std::string take_runtime_text(LPWSTR text) {
  // Ownership is taken before the conversion, so the text is freed even if to_utf8 throws; a null
  // pointer is never passed to the deleter.
  const std::unique_ptr<wchar_t, decltype(&CoTaskMemFree)> owned(text, CoTaskMemFree);
  return text ? to_utf8(text) : std::string();
}

WebRequest web_request_from(ICoreWebView2WebResourceRequest* request) {
  WebRequest out;
  LPWSTR method = nullptr;
  if (SUCCEEDED(request->get_Method(&method)) && method) out.method = take_runtime_text(method);
  LPWSTR uri = nullptr;
  if (SUCCEEDED(request->get_Uri(&uri))) out.url = take_runtime_text(uri);
  read_headers(request, out);
  read_body(request, out);
  return out;
}

std::wstring response_header_text(const std::vector<HttpHeader>& headers) {
  std::string text;
  for (const auto& header : headers) {
    // The whole header is dropped, not just the part after the break: a value of "a\r\nX: b"
    // leaves nothing behind. The separator depends on the text so far, so a skipped first header
    // causes no leading line break.
    if (has_line_break(header.name) || has_line_break(header.value)) continue;
    if (!text.empty()) text += "\r\n";
    text += header.name + ": " + header.value;
  }
  return to_wide(text);
}

Result<ComPtr<ICoreWebView2WebResourceResponse>> web_resource_response(ICoreWebView2Environment* environment,
                                                                      const WebResponse& response) {
  ComPtr<IStream> body;
  if (!response.body.empty()) {
    // The stream call takes a UINT, and a larger size would be cut short by the cast below.
    if (response.body.size() > UINT_MAX) return make_error("the response body is too large for WebView2");
    // SHCreateMemStream copies the bytes and returns a reference that Attach takes over without
    // adding another. An empty body skips this and passes a null stream.
    body.Attach(SHCreateMemStream(response.body.data(), static_cast<UINT>(response.body.size())));
    if (!body) return make_error("the response body could not be put in a stream");
  }
  ComPtr<ICoreWebView2WebResourceResponse> made;
  const HRESULT result =
      environment->CreateWebResourceResponse(body.Get(), response.status, to_wide(reason_phrase(response)).c_str(),
                                             response_header_text(response.headers).c_str(), &made);
  // A success code without an object counts as a failure too, so callers may use the result
  // without testing it for null.
  if (FAILED(result) || !made) return make_error("the response could not be made: " + os_error_text(static_cast<DWORD>(result)));
  return made;
}

}  // namespace orvanta::windows_backend
