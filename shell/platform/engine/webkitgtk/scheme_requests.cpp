#include "platform/engine/webkitgtk/scheme_requests.h"

#include <strings.h>
#include <sys/mman.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "bridge/text/json_parse.h"
#include "bridge/transports/bridge_limits.h"

namespace orvanta::webkit_backend {
namespace {

// The room reserved for a large body is asked to be backed by huge pages: its megabytes are then
// faulted in 2 MiB at a time rather than 4 KiB at a time, with hundreds of times fewer faults. The
// kernel may refuse; the body reads the same either way.
void prefer_huge_pages(const std::vector<std::uint8_t>& buffer) {
  constexpr std::uintptr_t kHugePage = std::uintptr_t{2} << 20;
  const auto start = reinterpret_cast<std::uintptr_t>(buffer.data());
  const std::uintptr_t from = (start + kHugePage - 1) & ~(kHugePage - 1);
  const std::uintptr_t to = (start + buffer.capacity()) & ~(kHugePage - 1);
  if (to > from) ::madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
}

// WebKit gives no length with the body, so the buffer cannot be sized from the start. Growing it
// as chunks arrive would move what it holds to fresh memory at every doubling, each page of it
// faulted in anew: a body larger than one chunk gets room for the largest allowed at once instead,
// of which only the pages written are ever touched. Room for the JSON reader's padding stays
// after the last byte, so a large text is read where it lies.
void read_body(GInputStream* stream, WebRequest& out) {
  // Not zeroed: only what a read fills is used, and clearing 64 KiB on every request would push
  // the rest of the request's work out of the cache.
  std::array<std::uint8_t, 64 * 1024> chunk;
  for (;;) {
    GError* error = nullptr;
    const gssize got = g_input_stream_read(stream, chunk.data(), chunk.size(), nullptr, &error);
    if (got < 0) {
      g_clear_error(&error);
      out.body = std::vector<std::uint8_t>();
      out.body_state = WebRequest::BodyState::unreadable;
      return;
    }
    if (got == 0) break;
    const std::size_t size = out.body.size() + static_cast<std::size_t>(got);
    if (size > kMaxRequestBodyBytes) {
      out.body = std::vector<std::uint8_t>();
      out.body_state = WebRequest::BodyState::too_large;
      return;
    }
    if (size + kJsonReadPadding > out.body.capacity()) {
      const bool large = size > chunk.size();
      out.body.reserve(large ? kMaxRequestBodyBytes + kJsonReadPadding
                             : std::max(size + kJsonReadPadding, 2 * out.body.capacity()));
      if (large) prefer_huge_pages(out.body);
    }
    out.body.insert(out.body.end(), chunk.begin(), chunk.begin() + got);
  }
}

}  // namespace

WebRequest read_scheme_request(WebKitURISchemeRequest* request) {
  WebRequest out;
  if (const char* method = webkit_uri_scheme_request_get_http_method(request)) out.method = method;
  if (const char* uri = webkit_uri_scheme_request_get_uri(request)) out.url = uri;
  if (SoupMessageHeaders* headers = webkit_uri_scheme_request_get_http_headers(request)) {
    soup_message_headers_foreach(
        headers,
        [](const char* name, const char* value, gpointer into) {
          static_cast<std::vector<HttpHeader>*>(into)->push_back({name, value});
        },
        &out.headers);
  }
  if (GInputStream* body = webkit_uri_scheme_request_get_http_body(request)) {
    read_body(body, out);
    g_object_unref(body);
  }
  return out;
}

void finish_scheme_request(WebKitURISchemeRequest* request, WebResponse response) {
  if (response.refused) {
    GError* error = g_error_new_literal(G_IO_ERROR, G_IO_ERROR_PERMISSION_DENIED, "refused");
    webkit_uri_scheme_request_finish_error(request, error);
    g_error_free(error);
    return;
  }
  // The body's bytes go to the engine as they are, bytes or text alike: the stream owns them until
  // it is read.
  auto* body = new ResponseBody(std::move(response.body));
  GBytes* bytes = g_bytes_new_with_free_func(body->data(), body->size(),
                                             [](gpointer data) { delete static_cast<ResponseBody*>(data); }, body);
  GInputStream* stream = g_memory_input_stream_new_from_bytes(bytes);
  WebKitURISchemeResponse* answer = webkit_uri_scheme_response_new(stream, static_cast<gint64>(body->size()));
  webkit_uri_scheme_response_set_status(answer, static_cast<guint>(response.status),
                                        response.reason.c_str());
  SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  for (const auto& header : response.headers) {
    soup_message_headers_append(headers, header.name.c_str(), header.value.c_str());
    // The document's own type: a navigation to the scheme renders what this names.
    if (strcasecmp(header.name.c_str(), "Content-Type") == 0) {
      webkit_uri_scheme_response_set_content_type(answer, header.value.c_str());
    }
  }
  webkit_uri_scheme_response_set_http_headers(answer, headers);
  webkit_uri_scheme_request_finish_with_response(request, answer);
  g_object_unref(answer);
  g_object_unref(stream);
  g_bytes_unref(bytes);
}

}  // namespace orvanta::webkit_backend
