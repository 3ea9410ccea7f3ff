#pragma once
// The router tells the browser which requests to pause, asks the one decision which route takes
// each (platform/request_route_match.h), turns a routed request into a WebRequest for its route
// (bodies are summed before any part is decoded) and carries the route's answer back; a spelling
// of a route's host that no route serves is failed, never continued to the network. It also tells
// the target registry which navigations the local content route served.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <asio/io_context.hpp>
#include <nlohmann/json.hpp>

#include "platform/engine/chromium/devtools_connection.h"
#include "platform/engine/chromium/target_registry.h"
#include "platform/platform.h"

namespace orvanta::linux_backend {

// Fetch.enable's patterns for the routes: every URL that names a route's host anywhere, so that
// each of its spellings reaches the one decision of which route, if any, takes it.
nlohmann::json fetch_patterns(const std::vector<platform::RequestRoute>& routes);

// A paused request's record as a WebRequest: headers and body move out of it. A body over the
// limit is not decoded, and one that cannot be read is never handed on as empty.
WebRequest web_request_from(nlohmann::json& request);

class RequestRouter {
 public:
  RequestRouter(asio::io_context& io, DevToolsConnection& devtools, TargetRegistry& targets);
  ~RequestRouter();

  // Fetch.requestPaused of a session; the route may answer later and from any thread.
  void handle_paused(const std::string& session_id, nlohmann::json& params);

  // A paused request whose record was too large to read: the browser is told to answer it with
  // 413 in whichever session holds it, found from the head of the skipped message.
  void refuse_oversized(std::string_view message_head);

 private:
  void fulfil(const std::string& session_id, const std::string& request_id, WebResponse response);
  void fail(const std::string& session_id, const std::string& request_id);

  asio::io_context& io_;
  DevToolsConnection& devtools_;
  TargetRegistry& targets_;
  std::shared_ptr<int> lifetime_ = std::make_shared<int>(0);
};

}  // namespace orvanta::linux_backend
