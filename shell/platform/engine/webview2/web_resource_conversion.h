#pragma once
// WebView2's request records as the portable WebRequest, and the portable WebResponse as WebView2's
// response: status, reason, headers in order, body.

#include <string>
#include <vector>

#include "bridge/requests/web_request.h"
#include "platform/engine/webview2/webview2_api.h"
#include "support/result.h"

namespace orvanta::windows_backend {

// Method, URL, headers in the order the runtime lists them, and the body: one over the request-body
// limit is not read whole, and one that cannot be read is never handed on as empty.
WebRequest web_request_from(ICoreWebView2WebResourceRequest* request);

// The headers as the one text WebView2 takes: "Name: value" lines joined by CR LF. A header with a
// line break in its name or value could add headers of its own, so it is left out.
std::wstring response_header_text(const std::vector<HttpHeader>& headers);

// A response without a reason phrase gets its status's standard one.
Result<ComPtr<ICoreWebView2WebResourceResponse>> web_resource_response(ICoreWebView2Environment* environment,
                                                                      const WebResponse& response);

// A string the runtime handed over, freed with CoTaskMemFree once read; "" for none.
std::string take_runtime_text(LPWSTR text);

}  // namespace orvanta::windows_backend
