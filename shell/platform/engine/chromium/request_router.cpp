#include "platform/engine/chromium/request_router.h"

#include <asio/post.hpp>

#include "bridge/transports/bridge_limits.h"
#include "platform/request_route_match.h"
#include "support/base64.h"
#include "support/url.h"

namespace orvanta::linux_backend {
namespace {

// The text under the key, taken out of the object; the fallback when there is none.
std::string take_text(nlohmann::json& object, const char* key, const char* fallback = "") {
  const auto found = object.find(key);
  if (found == object.end() || !found->is_string()) return fallback;
  return std::move(found->get_ref<std::string&>());
}

// DevTools URL patterns treat "*", "?" and "\\" as special; only "*" of a filter pattern is a
// wildcard here, the rest is taken literally.
std::string devtools_pattern(const std::string& filter) {
  std::string pattern;
  for (char c : filter) {
    if (c == '?' || c == '\\') pattern.push_back('\\');
    pattern.push_back(c);
  }
  return pattern;
}

// The origin a navigation to the URL makes, for matching the document that comes of it.
std::string origin_of(const std::string& url) {
  auto parsed = parse_url(url);
  return parsed ? parsed->origin() : "null";
}

// The bytes a Base64 text decodes to, at least (padding takes up to two); known before anything is
// decoded.
std::size_t decoded_size_floor(const std::string& base64) {
  const std::size_t groups = base64.size() / 4 * 3;
  return groups < 2 ? 0 : groups - 2;
}

void read_body(nlohmann::json& request, WebRequest& out) {
  const auto entries = request.find("postDataEntries");
  if (entries == request.end()) {
    // The browser holds a body it did not hand over (a file, a stream): the request cannot go on.
    if (request.value("hasPostData", false)) out.body_state = WebRequest::BodyState::unreadable;
    return;
  }
  if (!entries->is_array()) {
    out.body_state = WebRequest::BodyState::unreadable;
    return;
  }
  std::size_t total = 0;
  for (const auto& entry : *entries) {
    const auto bytes = entry.is_object() ? entry.find("bytes") : entry.end();
    if (bytes == entry.end() || !bytes->is_string()) {
      out.body_state = WebRequest::BodyState::unreadable;
      return;
    }
    total += decoded_size_floor(bytes->get_ref<const std::string&>());
  }
  if (total > kMaxRequestBodyBytes) {
    out.body_state = WebRequest::BodyState::too_large;
    return;
  }
  for (auto& entry : *entries) {
    auto bytes = base64_decode(take_text(entry, "bytes"));
    if (!bytes) {
      out.body.clear();
      out.body_state = WebRequest::BodyState::unreadable;
      return;
    }
    if (out.body.empty()) {
      out.body = std::move(*bytes);
    } else {
      out.body.insert(out.body.end(), bytes->begin(), bytes->end());
    }
  }
  if (out.body.size() > kMaxRequestBodyBytes) {
    out.body.clear();
    out.body_state = WebRequest::BodyState::too_large;
  }
}

// The text of a "key":"value" pair in a JSON head; empty when it is not there whole.
std::string text_after(std::string_view head, std::string_view key) {
  const std::string needle = "\"" + std::string(key) + "\":\"";
  const auto start = head.find(needle);
  if (start == std::string_view::npos) return {};
  const auto value = start + needle.size();
  const auto end = head.find('"', value);
  if (end == std::string_view::npos) return {};
  return std::string(head.substr(value, end - value));
}

}  // namespace

nlohmann::json fetch_patterns(const std::vector<platform::RequestRoute>& routes) {
  nlohmann::json patterns = nlohmann::json::array();
  for (const auto& filter : platform::route_filter_patterns(routes)) {
    patterns.push_back({{"urlPattern", devtools_pattern(filter)}, {"requestStage", "Request"}});
  }
  return patterns;
}

WebRequest web_request_from(nlohmann::json& request) {
  WebRequest out;
  if (!request.is_object()) return out;
  out.method = take_text(request, "method", "GET");
  out.url = take_text(request, "url");
  out.url += take_text(request, "urlFragment");
  if (const auto headers = request.find("headers"); headers != request.end() && headers->is_object()) {
    out.headers.reserve(headers->size());
    for (auto& [name, value] : headers->items()) {
      if (value.is_string()) out.headers.push_back({name, std::move(value.get_ref<std::string&>())});
    }
  }
  read_body(request, out);
  return out;
}

RequestRouter::RequestRouter(asio::io_context& io, DevToolsConnection& devtools,
                             TargetRegistry& targets)
    : io_(io), devtools_(devtools), targets_(targets) {}

RequestRouter::~RequestRouter() = default;

void RequestRouter::handle_paused(const std::string& session_id, nlohmann::json& params) {
  const TargetRegistry::Session* session = targets_.session(session_id);
  if (!session) return;
  // Held while the route's handler runs, whatever happens to the session meanwhile.
  const std::shared_ptr<const platform::WindowRequest> window = session->window;
  const std::string request_id = take_text(params, "requestId");
  auto& record = params["request"];
  const std::string url = record.is_object() ? record.value("url", "") : "";
  const platform::RouteDecision decision = platform::route_for(window->webview.routes, url);
  const platform::RequestRoute* route = decision.route;
  const std::string frame_id = params.value("frameId", "");
  if (params.value("resourceType", "") == "Document") {
    targets_.note_navigation(frame_id, route && route->serves_local_content, origin_of(url));
  }
  if (decision.kind == platform::RouteDecision::Kind::network) {
    devtools_.send("Fetch.continueRequest", {{"requestId", request_id}}, session_id);
    return;
  }
  if (!route) {
    fail(session_id, request_id);
    return;
  }
  WebRequest request = web_request_from(record);
  // A command answering later (a channel's messages) reaches the document that made the request.
  request.document = targets_.document_for_frame(session_id, frame_id);
  // Posted even from this thread: by the time it runs, the request and everything made from it
  // are gone, and a large answer's buffers reuse their memory.
  route->handler(std::move(request), [this, alive = std::weak_ptr<int>(lifetime_), io = &io_, request_id,
                                      session_id](WebResponse response) {
    asio::post(*io, [this, alive, request_id, session_id, response = std::move(response)]() mutable {
      if (alive.expired()) return;
      fulfil(session_id, request_id, std::move(response));
    });
  });
}

void RequestRouter::fail(const std::string& session_id, const std::string& request_id) {
  // The client's own refusal: the page meets a network error, as for a blocked request.
  devtools_.send("Fetch.failRequest", {{"requestId", request_id}, {"errorReason", "BlockedByClient"}}, session_id);
}

void RequestRouter::fulfil(const std::string& session_id, const std::string& request_id,
                           WebResponse response) {
  if (response.refused) return fail(session_id, request_id);
  nlohmann::json headers = nlohmann::json::array();
  for (auto& header : response.headers) {
    headers.push_back({{"name", std::move(header.name)}, {"value", std::move(header.value)}});
  }
  nlohmann::json params = {{"requestId", request_id},
                           {"responseCode", response.status},
                           {"responseHeaders", std::move(headers)}};
  if (!response.reason.empty()) params["responsePhrase"] = response.reason;
  devtools_.send("Fetch.fulfillRequest", std::move(params), Base64Field{"body", base64_encode(response.body)},
                 session_id);
}

void RequestRouter::refuse_oversized(std::string_view message_head) {
  if (text_after(message_head, "method") != "Fetch.requestPaused") return;
  const std::string request_id = text_after(message_head, "requestId");
  if (request_id.empty()) return;
  // The session's id comes last in the message, past what was kept; the browser knows which of
  // ours holds the request, and the others refuse the id.
  const std::string text = "request too large";
  for (const auto& session_id : targets_.session_ids()) {
    WebResponse response;
    response.status = 413;
    response.reason = "Payload Too Large";
    response.headers = {{"Content-Type", "text/plain"}, {"Access-Control-Allow-Origin", "*"}};
    response.body = std::string(text);
    fulfil(session_id, request_id, std::move(response));
  }
}

}  // namespace orvanta::linux_backend
