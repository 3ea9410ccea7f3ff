#pragma once
// The values a scheme handler sees: one request in, one response out. The platform converts its own
// request records (DevTools Fetch on Linux, WebView2 later) into these and back.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace orvanta {

struct HttpHeader {
  std::string name;
  std::string value;

  friend bool operator==(const HttpHeader&, const HttpHeader&) = default;
};

// Runs a script in one page document. It may be called from any thread; the platform hands the
// script to the event loop, and a document that is gone ignores it.
using ScriptEvaluator = std::function<void(std::string script)>;

struct WebRequest {
  std::string method = "GET";
  std::string url;
  std::vector<HttpHeader> headers;  // in the order they arrived
  std::vector<std::uint8_t> body;
  // The document that made the request; empty when the engine cannot tell which one it was.
  ScriptEvaluator evaluate = {};
};

struct WebResponse {
  int status = 200;
  std::string reason = "OK";
  std::vector<HttpHeader> headers;  // sent in this order
  std::vector<std::uint8_t> body;
};

// Receives the one response to a request; it may be called from any thread.
using WebResponder = std::function<void(WebResponse)>;

}  // namespace orvanta
