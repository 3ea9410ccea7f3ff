#pragma once
// A request a page makes, which the double raises as WebResourceRequested when a filter matches.

#include <WebView2.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "journal.h"

namespace orvanta::windows_backend::webview2_double {

struct PageRequest {
  std::string method = "GET";
  std::string url;
  // The runtime may hand a request over before the network stack has added some of its headers
  // (icorewebview2webresourcerequestedeventargs#get_request; feedback tracker #1074), Origin among
  // them, and a cross-origin POST's content as null (#2943): a test plays that by leaving them out.
  HeaderList headers;  // in order
  std::vector<std::uint8_t> body;  // none: the request's content is null
  COREWEBVIEW2_WEB_RESOURCE_CONTEXT context = COREWEBVIEW2_WEB_RESOURCE_CONTEXT_FETCH;
  // A service or shared worker's request belongs to no one web view: the runtime raises it on
  // every web view of the profile whose filter takes that kind (icorewebview2_22).
  COREWEBVIEW2_WEB_RESOURCE_REQUEST_SOURCE_KINDS source_kind = COREWEBVIEW2_WEB_RESOURCE_REQUEST_SOURCE_KINDS_DOCUMENT;
  // The child frame whose document made it (by add_frame's index); none: the main frame's.
  std::optional<std::size_t> frame;
};

}  // namespace orvanta::windows_backend::webview2_double
