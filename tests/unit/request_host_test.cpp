// Which requests are for the program's own hosts, decided from the URL as the engine parses it.

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "bridge/local_content/request_host.h"
#include "support/url.h"

namespace orvanta {
namespace {

const std::array<std::string, 2> kHosts = {"orvanta.localhost", "ipc.localhost"};

constexpr auto kNetwork = HostDecision::Kind::network;
constexpr auto kServed = HostDecision::Kind::served;
constexpr auto kRefused = HostDecision::Kind::refused;

TEST(RequestHost, EverySpellingOfAHostIsServedOrRefusedAndOtherSitesGoToTheNetwork) {
  struct Case {
    const char* url;
    HostDecision expected;
  };
  const Case cases[] = {
      {"http://orvanta.localhost/main.js", {kServed, 0}},
      {"https://orvanta.localhost/main.js", {kServed, 0}},
      {"http://orvanta.localhost", {kServed, 0}},
      {"http://ORVANTA.LocalHost/x", {kServed, 0}},
      {"http://u@orvanta.localhost/x", {kServed, 0}},
      {"http://u:p@orvanta.localhost/x", {kServed, 0}},
      {"http://orvanta%2Elocalhost/", {kServed, 0}},
      {"http://%6Frvanta.localhost/", {kServed, 0}},
      {"http://orvanta.localhost:80/", {kServed, 0}},
      {"https://orvanta.localhost:443/", {kServed, 0}},
      {"http:orvanta.localhost/x", {kServed, 0}},
      {"http:\\\\orvanta.localhost\\x", {kServed, 0}},
      {"http://ipc.localhost/greet", {kServed, 1}},
      {"https://ipc.localhost/greet", {kServed, 1}},
      {"http://k@IPC.localhost/greet", {kServed, 1}},
      // The same names in forms nothing serves: failed, never sent on.
      {"http://orvanta.localhost./x", {kRefused, 0}},
      {"http://orvanta.localhost../", {kRefused, 0}},
      {"http://orvanta%2elocalhost%2e/", {kRefused, 0}},
      {"http://ipc.localhost./greet", {kRefused, 1}},
      {"http://\xEF\xBD\x8F\xEF\xBD\x92vanta.localhost/", {kRefused, 0}},  // full-width letters
      {"http://orvanta%EF%BD%8Ecalhost/", {kRefused, 0}},
      {"http://orvanta.local%00host/", {kRefused, 0}},
      {"http://orvanta.localhost%2F/", {kRefused, 0}},
      {"http://[::1/orvanta.localhost", {kRefused, 0}},
      // Other sites, whatever they share with the names.
      {"https://orvanta.io/", {}},
      {"http://orvanta.example.test/", {}},
      {"http://orvanta.localhost:8080/", {}},
      {"http://ipc.localhost:9000/greet", {}},
      {"http://orvantax.localhost/", {}},
      {"http://x.orvanta.localhost/", {}},
      {"http://orvanta.localhost.example/", {}},
      {"http://orvanta.localhost@evil.test/", {}},
      {"https://app.orvanta.io/?next=http://orvanta.localhost/", {}},
      {"http://127.0.0.1:47180/orvanta.localhost", {}},
      {"ws://orvanta.localhost/", {}},
      {"data:text/html,orvanta.localhost", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.url);
    EXPECT_EQ(decide_request_host(kHosts, c.url), c.expected);
  }
  EXPECT_EQ(decide_request_host({}, "http://orvanta.localhost/").kind, kNetwork);
}

// The engine writes URLs with the host decoded and lower-cased; in that form every URL the
// decision keeps from the network matches a filter pattern, so the engine pauses it.
TEST(RequestHost, TheFilterPatternsNameEveryHost) {
  EXPECT_EQ(request_host_filter_patterns(kHosts),
            (std::vector<std::string>{"*orvanta.localhost*", "*ipc.localhost*"}));
  for (const char* url : {"http://u@ORVANTA%2Elocalhost:80/x", "http://orvanta.localhost./", "https://IPC.localhost/"}) {
    const auto parsed = parse_url(url);
    ASSERT_TRUE(parsed) << url;
    const std::string written = parsed->href();
    EXPECT_NE(decide_request_host(kHosts, written).kind, kNetwork) << written;
    EXPECT_TRUE(written.find("orvanta.localhost") != std::string::npos ||
                written.find("ipc.localhost") != std::string::npos)
        << written;
  }
}

}  // namespace
}  // namespace orvanta
