#pragma once
// The web-resource filters a web view was given, matched as WebView2 matches them: the URI is a
// wildcard pattern ('*' any run of characters, '?' one character) over the whole request URI,
// and the filter's resource context is the request's or ALL.

#include <WebView2.h>

#include <string>
#include <string_view>

namespace orvanta::windows_backend::webview2_double {

struct ResourceFilter {
  std::string uri;
  COREWEBVIEW2_WEB_RESOURCE_CONTEXT context = COREWEBVIEW2_WEB_RESOURCE_CONTEXT_ALL;

  bool matches(std::string_view request_uri, COREWEBVIEW2_WEB_RESOURCE_CONTEXT request_context) const;
};

bool wildcard_match(std::string_view pattern, std::string_view text);

// The context's name without its prefix ("ALL", "DOCUMENT", "FETCH", ...); a number when unknown.
std::string context_name(COREWEBVIEW2_WEB_RESOURCE_CONTEXT context);

}  // namespace orvanta::windows_backend::webview2_double
