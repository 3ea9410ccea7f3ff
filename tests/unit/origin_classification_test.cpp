// Which origins count as local content.

#include <gtest/gtest.h>

#include <string>

#include "bridge/permissions/origin_classification.h"

namespace orvanta {
namespace {

// One origin as a page would report it and the kind it must be given.
struct OriginCase {
  const char* origin;
  OriginKind expected;
};

// As for documents the program's own route served.
void expect_kinds(const OriginRules& rules, std::initializer_list<OriginCase> cases) {
  for (const OriginCase& c : cases) {
    EXPECT_EQ(classify_origin(std::string_view(c.origin), rules, true).kind, c.expected) << c.origin;
  }
}

// Scheme, whole host and port decide, and path, query and fragment do not. Both http and https
// count, in any letter case. A longer host that merely contains the local one is remote, and so is
// text that gives no usable host, such as "null" or the empty string.
TEST(OriginClassification, ShippedRulesTreatOnlyTheLocalContentHostAsLocal) {
  // A folder location adds no front-end URL, so these rules leave the local content host as the
  // only local one.
  const OriginRules rules = make_origin_rules("../src");
  EXPECT_FALSE(rules.frontend_url.has_value());
  // A port equal to the scheme's default is the same as none: https with 443 and http with 80 stay
  // local, while http with 8080 is remote.
  expect_kinds(rules, {
                          {"http://orvanta.localhost", OriginKind::Local},
                          {"https://orvanta.localhost", OriginKind::Local},
                          {"http://orvanta.localhost/index.html?x#y", OriginKind::Local},
                          {"HTTP://ORVANTA.LOCALHOST", OriginKind::Local},
                          // The address has no port; one that names a port is another server.
                          {"http://orvanta.localhost:8080", OriginKind::Remote},
                          {"https://orvanta.localhost:443", OriginKind::Local},  // the default port
                          {"http://orvanta.localhost:80", OriginKind::Local},
                          {"https://app.orvanta.io", OriginKind::Remote},
                          {"https://app.orvanta.io/#/square", OriginKind::Remote},
                          {"http://127.0.0.1:1430", OriginKind::Remote},
                          {"http://localhost", OriginKind::Remote},
                          {"http://orvanta.localhost.evil.com", OriginKind::Remote},
                          {"http://xorvanta.localhost", OriginKind::Remote},
                          {"data:text/html,<p>hi</p>", OriginKind::Remote},
                          {"about:blank", OriginKind::Remote},
                          {"null", OriginKind::Remote},
                          {"", OriginKind::Remote},
                          // Custom schemes never equal the http(s) local content address.
                          {"orvanta://localhost", OriginKind::Remote},
                          {"orvanta://orvanta.localhost", OriginKind::Remote},
                          {"ws://orvanta.localhost", OriginKind::Remote},
                          {"file:///C:/site/index.html", OriginKind::Remote},
                          {"ipc://localhost", OriginKind::Remote},
                      });
}

// A front end served from a URL is matched on all three parts: port 1421 instead of 1420, or https
// instead of http, makes the origin remote. The local content host stays local beside it.
TEST(OriginClassification, FrontEndUrlIsLocalOnItsOwnSchemeHostAndPort) {
  const OriginRules rules = make_origin_rules("http://localhost:1420");
  // Stops here if the location was not read as a URL, since the cases below rely on it.
  ASSERT_TRUE(rules.frontend_url.has_value());
  expect_kinds(rules, {
                          {"http://localhost:1420", OriginKind::Local},
                          {"http://localhost:1420/deep/page", OriginKind::Local},
                          {"http://localhost:1421", OriginKind::Remote},
                          {"https://localhost:1420", OriginKind::Remote},
                          {"http://orvanta.localhost", OriginKind::Local},
                      });
}

TEST(OriginClassification, WhereTheEngineServesCustomSchemesTheirOwnOriginsAreLocalToo) {
  const OriginRules rules = make_origin_rules("../src", {"media"}, true);
  expect_kinds(rules, {
                          {"orvanta://localhost", OriginKind::Local},
                          // A custom scheme's host keeps its case, and the engine serves only "localhost".
                          {"ORVANTA://LOCALHOST", OriginKind::Remote},
                          {"media://localhost", OriginKind::Local},
                          {"http://orvanta.localhost", OriginKind::Local},
                          {"orvanta://localhost:8080", OriginKind::Remote},
                          {"orvanta://orvanta.localhost", OriginKind::Remote},
                          {"orvanta://localhost.evil.com", OriginKind::Remote},
                          {"ipc://localhost", OriginKind::Remote},
                          {"other://localhost", OriginKind::Remote},
                          {"https://app.orvanta.io", OriginKind::Remote},
                      });
  // A document at such an address that the program did not serve is not local content.
  EXPECT_EQ(classify_origin(std::string_view("orvanta://localhost"), rules, false).kind, OriginKind::Remote);
}

TEST(OriginClassification, FolderLocationsAreNeverReadAsUrls) {
  for (const char* folder : {"../src", "C:\\site", "dist", "/srv/site", "file:///srv/site"}) {
    EXPECT_FALSE(make_origin_rules(folder).frontend_url.has_value()) << folder;
  }
}

TEST(OriginClassification, RegisteredSchemeHostsAreLocalOnlyUnderLocalhost) {
  const OriginRules rules = make_origin_rules("../src", {"media"});
  expect_kinds(rules, {
                          {"http://media.localhost", OriginKind::Local},
                          {"https://media.localhost/a.png", OriginKind::Local},
                          {"media://localhost", OriginKind::Remote},
                          {"http://media.example.com", OriginKind::Remote},
                          {"http://other.localhost", OriginKind::Remote},
                          {"http://media", OriginKind::Remote},
                          {"http://media.localhost:8080", OriginKind::Remote},
                      });
  // Without the registration the same host is remote.
  expect_kinds(make_origin_rules("../src"), {{"http://media.localhost", OriginKind::Remote}});
}

// A document at the local content address or a registered scheme's host that the network served
// (or anything but the program's own route) is remote; a configured front-end server is trusted by
// its address, since the program never serves it.
TEST(OriginClassification, OnlyADocumentTheProgramServedIsLocalContent) {
  const OriginRules rules = make_origin_rules("http://localhost:1420", {"media"});
  for (const char* origin : {"http://orvanta.localhost", "https://orvanta.localhost", "http://media.localhost"}) {
    EXPECT_TRUE(classify_origin(std::string_view(origin), rules, true).is_local()) << origin;
    EXPECT_FALSE(classify_origin(std::string_view(origin), rules, false).is_local()) << origin;
  }
  EXPECT_TRUE(classify_origin(std::string_view("http://localhost:1420"), rules, false).is_local());
}

TEST(OriginClassification, KeepsTheOriginUrl) {
  const auto origin = classify_origin(std::string_view("https://app.orvanta.io/#/square"),
                                      make_origin_rules("../src"), true);
  EXPECT_FALSE(origin.is_local());
  EXPECT_EQ(origin.url.host, "app.orvanta.io");
}

}  // namespace
}  // namespace orvanta
