#pragma once
// The values a scheme handler sees: one request in, one response out. The platform converts its own
// request records (DevTools Fetch on Linux, WebView2 later) into these and back.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "bridge/requests/document.h"
#include "bridge/requests/response_body.h"

namespace orvanta {

struct HttpHeader {
  std::string name;
  std::string value;

  friend bool operator==(const HttpHeader&, const HttpHeader&) = default;
};

struct WebRequest {
  std::string method = "GET";
  std::string url;
  std::vector<HttpHeader> headers;  // in the order they arrived
  std::vector<std::uint8_t> body;
  // Whether the body arrived whole. The platform does not decode a body over the limit, and one it
  // cannot read is never handed on as empty.
  enum class BodyState { complete, too_large, unreadable };
  BodyState body_state = BodyState::complete;
  // The document that made the request; no document when the engine cannot tell which one it was.
  Document document = {};
};

struct WebResponse {
  int status = 200;
  std::string reason = "OK";
  std::vector<HttpHeader> headers;  // sent in this order
  ResponseBody body;
  // No response at all: the engine fails the request, so the page meets a network error and reads
  // nothing. Status, headers and body are then unused.
  bool refused = false;

  static WebResponse refusal() {
    WebResponse response;
    response.refused = true;
    return response;
  }
};

// Receives the one response to a request; it may be called from any thread.
using WebResponder = std::function<void(WebResponse)>;

}  // namespace orvanta
