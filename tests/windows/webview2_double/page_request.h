#pragma once
// A request a page makes, which the double raises as WebResourceRequested when a filter matches.

#include <WebView2.h>

#include <cstdint>
#include <string>
#include <vector>

#include "journal.h"

namespace orvanta::windows_backend::webview2_double {

struct PageRequest {
  std::string method = "GET";
  std::string url;
  HeaderList headers;  // in order
  std::vector<std::uint8_t> body;  // none: the request's content is null
  COREWEBVIEW2_WEB_RESOURCE_CONTEXT context = COREWEBVIEW2_WEB_RESOURCE_CONTEXT_FETCH;
};

}  // namespace orvanta::windows_backend::webview2_double
