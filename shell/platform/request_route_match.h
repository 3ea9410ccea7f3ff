#pragma once
// Which of a web view's routes a request goes to, decided from its parsed host: the route of that
// host, no route (the network), or a refusal for a spelling of a route's host that no route
// serves. Every backend decides it here, and asks the engine to pause only what matches the
// filter patterns.

#include <string>
#include <string_view>
#include <vector>

#include "bridge/local_content/request_host.h"
#include "platform/platform.h"

namespace orvanta::platform {

struct RouteDecision {
  enum class Kind { network, route, refuse };
  Kind kind = Kind::network;
  const RequestRoute* route = nullptr;  // for Kind::route
};

inline std::vector<std::string> route_hosts(const std::vector<RequestRoute>& routes) {
  std::vector<std::string> hosts;
  hosts.reserve(routes.size());
  for (const auto& route : routes) hosts.push_back(route.host);
  return hosts;
}

// Runs for every request the engine pauses: the routes' hosts are read where they are.
inline RouteDecision route_for(const std::vector<RequestRoute>& routes, std::string_view url) {
  if (routes.empty()) return {};
  const HostDecision decision = decide_request_host(
      routes, [](const RequestRoute& route) -> std::string_view { return route.host; }, url);
  switch (decision.kind) {
    case HostDecision::Kind::served: return {RouteDecision::Kind::route, &routes[decision.index]};
    case HostDecision::Kind::refused: return {RouteDecision::Kind::refuse, nullptr};
    case HostDecision::Kind::network: break;
  }
  return {};
}

// What the engine is asked to pause for the routes: a superset of what route_for does not send
// to the network, with "*" for any run of characters.
inline std::vector<std::string> route_filter_patterns(const std::vector<RequestRoute>& routes) {
  return request_host_filter_patterns(route_hosts(routes));
}

}  // namespace orvanta::platform
