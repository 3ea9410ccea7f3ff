#pragma once
// The custom schemes' requests and answers, between WebKit's records and the shell's.

#include <webkit2/webkit2.h>

#include "bridge/requests/web_request.h"

namespace orvanta::webkit_backend {

// The method, URL, headers in their order and the body. WebKit holds the body in memory: it is read
// whole, and one over the shell's limit is left unread and marked so.
WebRequest read_scheme_request(WebKitURISchemeRequest* request);

// Answers the request: status, reason, the headers in their order (Content-Type among them) and the
// body, which the engine takes over without a copy; a refusal fails the load, so the page meets a
// network error.
void finish_scheme_request(WebKitURISchemeRequest* request, WebResponse response);

}  // namespace orvanta::webkit_backend
