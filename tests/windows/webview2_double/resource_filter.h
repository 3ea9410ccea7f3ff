#pragma once
// The web-resource filters a web view was given, matched as WebView2 matches them: the URI is a
// wildcard pattern ('*' any run of characters, '?' one character) over the whole request URI,
// the filter's resource context is the request's or ALL, and its source kinds hold the request's.
// AddWebResourceRequestedFilter's filters take requests of documents only (icorewebview2_22:
// requests of service and shared workers reach only filters given those source kinds).

#include <WebView2.h>

#include <string>
#include <string_view>

namespace orvanta::windows_backend::webview2_double {

struct ResourceFilter {
  std::string uri;
  COREWEBVIEW2_WEB_RESOURCE_CONTEXT context = COREWEBVIEW2_WEB_RESOURCE_CONTEXT_ALL;
  COREWEBVIEW2_WEB_RESOURCE_REQUEST_SOURCE_KINDS kinds = COREWEBVIEW2_WEB_RESOURCE_REQUEST_SOURCE_KINDS_DOCUMENT;

  bool matches(std::string_view request_uri, COREWEBVIEW2_WEB_RESOURCE_CONTEXT request_context,
               COREWEBVIEW2_WEB_RESOURCE_REQUEST_SOURCE_KINDS request_kind =
                   COREWEBVIEW2_WEB_RESOURCE_REQUEST_SOURCE_KINDS_DOCUMENT) const;
};

bool wildcard_match(std::string_view pattern, std::string_view text);

// The context's name without its prefix ("ALL", "DOCUMENT", "FETCH", ...); a number when unknown.
std::string context_name(COREWEBVIEW2_WEB_RESOURCE_CONTEXT context);
// "ALL", or the kinds joined by '|' ("DOCUMENT", "DOCUMENT|SHARED_WORKER", ...); "NONE" for none.
std::string source_kinds_name(COREWEBVIEW2_WEB_RESOURCE_REQUEST_SOURCE_KINDS kinds);

}  // namespace orvanta::windows_backend::webview2_double
