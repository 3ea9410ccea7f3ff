// Which paused request goes to which route, and how its record becomes a request: bodies are
// summed before they are decoded, and a body that cannot be read is never handed on as empty.

#include <gtest/gtest.h>

#include "bridge/transports/bridge_limits.h"
#include "bridge/local_content/local_content_scheme.h"
#include "platform/engine/chromium/request_router.h"
#include "platform/request_route_match.h"
#include "support/base64.h"

namespace orvanta::linux_backend {
namespace {

// Runs fixed tables of URLs and of paused-request records through the router and compares each
// outcome with a written expectation. The routing test also checks the pause patterns built from
// the same kind of route list, since a URL the browser does not pause never reaches the routing
// decision. The two tests share no state, and their loops use non-fatal checks, so one bad row is
// reported by name and the rest still run.
TEST(RequestRouter, EachUrlGoesToTheRouteOfItsHostOrIsRefusedOrGoesOn) {
  std::vector<platform::RequestRoute> routes(2);
  routes[0].host = local_content_host();
  routes[1].host = "ipc.localhost";
  using Kind = platform::RouteDecision::Kind;
  struct Case {
    const char* url;
    Kind kind;
    int route;
  };
  // The route column is an index into routes, with -1 for none. A refused URL carries no route
  // even when its host resembles a listed one.
  const Case cases[] = {
      {"http://orvanta.localhost/main.js", Kind::route, 0},
      {"https://orvanta.localhost/main.js", Kind::route, 0},
      {"http://u@orvanta.localhost/x", Kind::route, 0},
      {"http://ipc.localhost/greet", Kind::route, 1},
      {"https://ipc.localhost/greet", Kind::route, 1},
      {"http://orvanta.localhost./", Kind::refuse, -1},
      {"http://orvanta.example.com/", Kind::network, -1},
      {"http://orvanta.localhost:8080/", Kind::network, -1},
      {"http://orvantax.localhost/", Kind::network, -1},
      {"https://app.orvanta.io/", Kind::network, -1},
      {"", Kind::refuse, -1},
  };
  for (const auto& c : cases) {
    const platform::RouteDecision decision = platform::route_for(routes, c.url);
    EXPECT_EQ(decision.kind, c.kind) << c.url;
    // The subtraction turns the returned pointer into an index, so it must point into this very
    // vector: for ipc.localhost, &routes[1] minus routes.data() is 1.
    EXPECT_EQ(decision.route ? decision.route - routes.data() : -1, c.route) << c.url;
  }
  // The browser pauses every URL that names a host anywhere; "?" and "\\" are taken literally.
  routes[1].host = "a?b\\c";
  // The raw literal keeps its backslashes for the JSON parser, which halves them: the expected
  // text is *a\?b\\c*, one escape before each special character of the host a?b\c.
  EXPECT_EQ(fetch_patterns(routes),
            nlohmann::json::parse(R"([{"urlPattern": "*orvanta.localhost*", "requestStage": "Request"},
                                      {"urlPattern": "*a\\?b\\\\c*", "requestStage": "Request"}])"));
  EXPECT_EQ(platform::route_for({}, "http://orvanta.localhost/").kind, Kind::network);
}

TEST(RequestRouter, ABodyIsSummedBeforeItIsDecodedAndNeverArrivesEmptyWhenUnreadable) {
  const auto entry = [](const std::string& bytes) { return nlohmann::json{{"bytes", base64_encode(std::vector<std::uint8_t>(bytes.begin(), bytes.end()))}}; };
  // One such part fits the limit, but two exceed it: with a limit of 10 each would be 6 bytes and
  // the pair 12.
  const std::string over(kMaxRequestBodyBytes / 2 + 1, 'x');
  struct Case {
    const char* name;
    nlohmann::json record;
    WebRequest::BodyState state;
    std::string body;
  };
  const Case cases[] = {
      {"parts joined", {{"postDataEntries", {entry("ab"), entry("cd")}}}, WebRequest::BodyState::complete, "abcd"},
      {"no body", nlohmann::json::object(), WebRequest::BodyState::complete, ""},
      {"parts over the limit together", {{"postDataEntries", {entry(over), entry(over)}}}, WebRequest::BodyState::too_large, ""},
      {"a part that is not Base64", {{"postDataEntries", {entry("ab"), {{"bytes", "!!!"}}}}}, WebRequest::BodyState::unreadable, ""},
      {"a part without bytes", {{"postDataEntries", {nlohmann::json::object()}}}, WebRequest::BodyState::unreadable, ""},
      {"a body the browser kept", {{"hasPostData", true}}, WebRequest::BodyState::unreadable, ""},
  };
  for (const auto& c : cases) {
    nlohmann::json record = c.record;
    record["method"] = "POST";
    record["url"] = "http://ipc.localhost/greet";
    record["headers"] = {{"Origin", "null"}};
    const WebRequest request = web_request_from(record);
    EXPECT_EQ(request.body_state, c.state) << c.name;
    // In the row with invalid Base64 the first part decodes to "ab", yet the body must be empty,
    // so no partial body gets through.
    EXPECT_EQ(std::string(request.body.begin(), request.body.end()), c.body) << c.name;
    EXPECT_EQ(request.method, "POST") << c.name;
    EXPECT_EQ(request.headers, (std::vector<HttpHeader>{{"Origin", "null"}})) << c.name;
  }
}

}  // namespace
}  // namespace orvanta::linux_backend
