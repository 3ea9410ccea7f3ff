#pragma once
// Which of a web view's routes a URL goes to: the first route, in order, with a prefix the URL
// begins with. Every backend decides it here.

#include <string_view>
#include <vector>

#include "platform/platform.h"

namespace orvanta::platform {

inline const RequestRoute* route_for(const std::vector<RequestRoute>& routes, std::string_view url) {
  for (const auto& route : routes) {
    for (const auto& prefix : route.url_prefixes) {
      if (url.starts_with(prefix)) return &route;
    }
  }
  return nullptr;
}

}  // namespace orvanta::platform
