#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "asset_test_store.h"
#include "bridge/local_content/local_content_scheme.h"
#include "bridge/local_hosts.h"

namespace orvanta {
namespace {

using testing::TestStore;
using testing::to_bytes;
using testing::to_text;

constexpr const char* kOrigin = "https://app.orvanta.io";
constexpr const char* kIndex = "<!DOCTYPE html>\r\n<html lang=\"en\"></html>\r\n";
constexpr const char* kScript = "const x = 1;\r\n";
constexpr const char* kStyles = ":root { color: #0f0f0f; }\r\n";
constexpr const char* kLogo = "<svg xmlns=\"http://www.w3.org/2000/svg\"></svg>";

// The start page's five keys over small stand-in contents.
class LocalContentTest : public ::testing::Test {
 protected:
  LocalContentTest() {
    files.add("/assets/javascript.svg", kLogo);
    files.add("/assets/orvanta.svg", kLogo);
    files.add("/index.html", kIndex);
    files.add("/main.js", kScript);
    files.add("/styles.css", kStyles);
  }

  WebResponse get(const std::string& url) {
    store = files.store();
    return LocalContentHandler(store, kOrigin).handle(WebRequest{"GET", url, {}, {}});
  }

  static std::string header(const WebResponse& response, std::string_view name) {
    for (const auto& [key, value] : response.headers) {
      if (key == name) return value;
    }
    return "(none)";
  }

  TestStore files;
  AssetStore store{{}, {}, {}};
};

struct ResolveCase {
  const char* url;
  const char* key;
  const char* file_path;
  const char* media_type;
};

TEST_F(LocalContentTest, ResolvesRequestPathsToFiles) {
  const ResolveCase cases[] = {
      {"orvanta://localhost", "/index.html", "index.html", "text/html"},
      {"orvanta://localhost/", "/index.html", "index.html", "text/html"},
      {"orvanta://localhost/index.html", "/index.html", "index.html", "text/html"},
      {"orvanta://localhost/index", "/index.html", "index", "text/html"},  // by signature
      {"orvanta://localhost/assets/", "/index.html", "assets", "text/html"},
      {"orvanta://localhost/main.js", "/main.js", "main.js", "text/javascript"},
      {"orvanta://localhost/main.js?v=2#top", "/main.js", "main.js", "text/javascript"},
      {"orvanta://localhost/main.js#a?b", "/main.js", "main.js", "text/javascript"},
      {"orvanta://localhost/%6Dain.js", "/main.js", "main.js", "text/javascript"},
      {"orvanta://localhost/%6dain.js", "/main.js", "main.js", "text/javascript"},
      {"orvanta://localhost/styles.css/", "/styles.css", "styles.css", "text/css"},
      // Only one "/" goes before decoding; the key is normalised, but the type follows the path.
      {"orvanta://localhost/styles.css//", "/styles.css", "styles.css/", "text/html"},
      {"orvanta://localhost//main.js", "/main.js", "/main.js", "text/javascript"},
      {"orvanta://localhost/assets/orvanta.svg", "/assets/orvanta.svg", "assets/orvanta.svg",
       "image/svg+xml"},
      {"orvanta://localhost/assets%2Fjavascript.svg", "/assets/javascript.svg",
       "assets/javascript.svg", "image/svg+xml"},
      {"orvanta://localhost/assets\\orvanta.svg", "/assets/orvanta.svg", "assets\\orvanta.svg",
       "image/svg+xml"},
      // Keys are case-sensitive and ".." never climbs: these fall back to the start page.
      {"orvanta://localhost/MAIN.JS", "/index.html", "MAIN.JS", "text/html"},
      {"orvanta://localhost/assets/../main.js", "/index.html", "assets/../main.js", "text/html"},
      {"orvanta://localhost/100%", "/index.html", "100%", "text/html"},
      {"orvanta://localhost/%E2%28%A1", "/index.html", "\xEF\xBF\xBD(\xEF\xBF\xBD", "text/html"},
      {"orvanta://localhost/main.js+", "/index.html", "main.js+", "text/html"},
      // Any host but localhost leaves the request path empty.
      {"orvanta://example.com/main.js", "/index.html", "index.html", "text/html"},
      {"orvanta://localhostile/main.js", "/index.html", "ile/main.js", "text/html"},
      {"ipc://localhost/main.js", "/index.html", "index.html", "text/html"},
      {"", "/index.html", "index.html", "text/html"},
  };
  store = files.store();
  for (const auto& [url, key, file_path, media_type] : cases) {
    SCOPED_TRACE(url);
    const auto asset = resolve_local_asset(store, url);
    ASSERT_TRUE(asset);
    EXPECT_EQ(asset->key, key);
    EXPECT_EQ(asset->file_path, file_path);
    const WebResponse response = get(url);
    EXPECT_EQ(response.status, 200);
    EXPECT_EQ(header(response, "Content-Type"), media_type);
    EXPECT_EQ(response.body, *store.get(key));
  }
}

TEST_F(LocalContentTest, FallsBackToHtmlAndIndexPagesInOrder) {
  files.add("/about.html", "<p>about</p>");
  files.add("/docs/index.html", "<p>docs</p>");
  files.add("/docs.html", "<p>docs page</p>");
  store = files.store();
  EXPECT_EQ(resolve_local_asset(store, "orvanta://localhost/about")->key, "/about.html");
  EXPECT_EQ(resolve_local_asset(store, "orvanta://localhost/docs")->key, "/docs.html");
  EXPECT_EQ(resolve_local_asset(store, "orvanta://localhost/docs/")->key, "/docs.html");
  EXPECT_EQ(resolve_local_asset(store, "orvanta://localhost/docs/index")->key, "/docs/index.html");
}

TEST_F(LocalContentTest, SuccessCarriesTheOriginThenTheTypeAndNoPolicy) {
  const WebResponse response = get("orvanta://localhost/styles.css");
  EXPECT_EQ(response.status, 200);
  EXPECT_EQ(response.reason, "OK");
  const std::vector<HttpHeader> expected = {{"Access-Control-Allow-Origin", kOrigin},
                                            {"Content-Type", "text/css"}};
  EXPECT_EQ(response.headers, expected);
  EXPECT_EQ(to_text(response.body), kStyles);
}

TEST_F(LocalContentTest, ExtraLocalHeadersComeFirst) {
  store = files.store();
  const LocalContentHandler handler(store, kOrigin, {{"X-Frame-Options", "DENY"}});
  const WebResponse response = handler.handle({"GET", "orvanta://localhost/", {}, {}});
  ASSERT_EQ(response.headers.size(), 3u);
  EXPECT_EQ(response.headers[0], (HttpHeader{"X-Frame-Options", "DENY"}));
  EXPECT_EQ(response.headers[1].name, "Access-Control-Allow-Origin");
  EXPECT_EQ(response.headers[2].name, "Content-Type");
}

TEST_F(LocalContentTest, EveryMethodIsAnsweredAsARead) {
  store = files.store();
  const LocalContentHandler handler(store, kOrigin);
  const WebResponse read = handler.handle({"GET", "orvanta://localhost/main.js", {}, {}});
  for (const char* method : {"POST", "PUT", "DELETE", "OPTIONS", "HEAD", "BREW"}) {
    const WebResponse other = handler.handle({method,
                                              "orvanta://localhost/main.js",
                                              {{"Content-Type", "application/json"}},
                                              to_bytes("{\"name\":\"x\"}")});
    EXPECT_EQ(other.status, read.status) << method;
    EXPECT_EQ(other.headers, read.headers) << method;
    EXPECT_EQ(other.body, read.body) << method;
  }
}

TEST_F(LocalContentTest, HandsTheAnswerToTheResponderBeforeReturning) {
  store = files.store();
  const LocalContentHandler handler(store, kOrigin);
  int answers = 0;
  handler({"GET", "orvanta://localhost/main.js", {}, {}}, [&](WebResponse response) {
    ++answers;
    EXPECT_EQ(to_text(response.body), kScript);
  });
  EXPECT_EQ(answers, 1);
}

TEST_F(LocalContentTest, WithoutAStartPageAMissingFileIs500) {
  TestStore bare;
  bare.add("/main.js", kScript);
  const AssetStore bare_store = bare.store();
  const WebResponse response =
      LocalContentHandler(bare_store, kOrigin).handle({"GET", "orvanta://localhost/a%20b", {}, {}});
  EXPECT_EQ(response.status, 500);
  const std::vector<HttpHeader> expected = {{"Content-Type", "text/plain"},
                                            {"Access-Control-Allow-Origin", kOrigin}};
  EXPECT_EQ(response.headers, expected);
  EXPECT_EQ(to_text(response.body), "asset not found: a b");
}

TEST_F(LocalContentTest, ADamagedStartPageIs500ButOtherFilesServe) {
  TestStore damaged;
  damaged.add("/index.html", kIndex).resize(4);
  damaged.add("/main.js", kScript);
  const AssetStore damaged_store = damaged.store();
  const LocalContentHandler handler(damaged_store, kOrigin);
  const WebResponse root = handler.handle({"GET", "orvanta://localhost/", {}, {}});
  EXPECT_EQ(root.status, 500);
  EXPECT_EQ(to_text(root.body), "asset not found: index.html");
  EXPECT_EQ(handler.handle({"GET", "orvanta://localhost/main.js", {}, {}}).status, 200);
}

TEST_F(LocalContentTest, PagesAreServedAsRepairedUtf8AndOtherFilesByteForByte) {
  const std::string broken = "<p>caf\xE9 \xF0\x9F\x98</p>";
  files.add("/broken.html", broken);
  files.add("/broken.bin", broken);
  EXPECT_EQ(to_text(get("orvanta://localhost/broken.html").body),
            "<p>caf\xEF\xBF\xBD \xEF\xBF\xBD</p>");
  EXPECT_EQ(to_text(get("orvanta://localhost/broken.bin").body), broken);
  EXPECT_EQ(to_text(get("orvanta://localhost/index.html").body), kIndex);
}

TEST(LocalContentScheme, TheEmbeddedStartPageIsServedWithItsMediaTypes) {
  const LocalContentHandler handler(embedded_assets(), kOrigin);
  const std::pair<const char*, const char*> cases[] = {
      {"/", "text/html"},
      {"/index.html", "text/html"},
      {"/styles.css", "text/css"},
      {"/main.js", "text/javascript"},
      {"/assets/orvanta.svg", "image/svg+xml"},
      {"/assets/javascript.svg", "image/svg+xml"},
  };
  for (const auto& [path, type] : cases) {
    const WebResponse response = handler.handle(
        {"GET",
         rewrite_local_content_url(std::string("http://orvanta.localhost") + path),
         {},
         {}});
    EXPECT_EQ(response.status, 200) << path;
    const std::vector<HttpHeader> expected = {{"Access-Control-Allow-Origin", kOrigin},
                                              {"Content-Type", type}};
    EXPECT_EQ(response.headers, expected) << path;
  }
}

TEST(LocalContentScheme, PageAddressesAreRewrittenForTheHandler) {
  // One host is taken, in both forms, whichever scheme the web view itself uses.
  EXPECT_EQ(local_content_host(), "orvanta.localhost");
  const std::pair<const char*, const char*> cases[] = {
      {"http://orvanta.localhost/main.js", "orvanta://localhost/main.js"},
      {"https://orvanta.localhost/main.js", "orvanta://localhost/main.js"},
      {"http://orvanta.example.com/x", "orvanta://example.com/x"},
      {"http://orvanta.localhost/?next=https://orvanta.localhost/", "orvanta://localhost/?next=orvanta://localhost/"},
      {"http://orvantax.localhost/", "http://orvantax.localhost/"},
      {"http://ipc.localhost/greet", "http://ipc.localhost/greet"},
  };
  for (const auto& [url, rewritten] : cases) EXPECT_EQ(rewrite_local_content_url(url), rewritten) << url;
  // A request the platform took for the host reaches the handler in its served form.
  const std::pair<const char*, const char*> taken[] = {
      {"http://u:p@orvanta.localhost/main.js?q#f", "orvanta://localhost/main.js?q#f"},
      {"http://ORVANTA%2Elocalhost:80/styles.css", "orvanta://localhost/styles.css"},
      {"https://orvanta.localhost/", "orvanta://localhost/"},
  };
  for (const auto& [url, seen] : taken) EXPECT_EQ(local_content_request_url(url), seen) << url;
  EXPECT_EQ(local_base_address(false), "http://orvanta.localhost/");
  EXPECT_EQ(local_base_address(true), "https://orvanta.localhost/");
}

// Every host the web views answer is "<scheme>.localhost": built from a scheme, and read back
// only from a host of exactly that form.
TEST(LocalHosts, ASchemesHostIsItsNameUnderLocalhostAndNothingElse) {
  EXPECT_EQ(local_hosts::scheme_host(kLocalScheme), local_hosts::kLocalContent);
  EXPECT_EQ(local_hosts::scheme_host("ipc"), local_hosts::kRequestChannel);
  EXPECT_EQ(local_hosts::kRequestChannel, "ipc.localhost");
  const std::pair<const char*, std::optional<std::string_view>> hosts[] = {
      {"orvanta.localhost", "orvanta"},
      {"media.localhost", "media"},
      {".localhost", ""},
      {"localhost", std::nullopt},
      {"orvanta.localhost.", std::nullopt},
      {"a.b.localhost", std::nullopt},
      {"orvanta.example.com", std::nullopt},
      {"orvanta.localhostx", std::nullopt},
  };
  for (const auto& [host, scheme] : hosts) EXPECT_EQ(local_hosts::scheme_of_host(host), scheme) << host;
}

TEST(LocalContentScheme, AnotherHostOfTheSchemeGetsTheStartPage) {
  const LocalContentHandler handler(embedded_assets(), kOrigin);
  const WebResponse response = handler.handle(
      {"GET", rewrite_local_content_url("http://orvanta.example.com/main.js"), {}, {}});
  EXPECT_EQ(response.status, 200);
  EXPECT_EQ(response.body, embedded_assets().get("/index.html"));
}

TEST(WindowOrigin, FollowsTheStartUrlsScheme) {
  struct Case {
    const char* start_url;
    bool https;
    const char* origin;
  };
  const Case cases[] = {
      {"https://app.orvanta.io/#/square", false, "https://app.orvanta.io"},
      {"HTTPS://App.Orvanta.IO/", false, "https://app.orvanta.io"},
      {"http://orvanta.localhost/", false, "http://orvanta.localhost"},
      {"http://orvanta.localhost/", true, "http://orvanta.localhost"},
      {"http://example.com:8080/x", false, "http://example.com:8080"},
      {"https://example.com:443/", false, "https://example.com"},
      {"http://example.com:443/", false, "http://example.com:443"},
      {"https://user:secret@example.com/", false, "https://example.com"},
      {"http://[::1]:3000/", false, "http://[::1]:3000"},
      {"data:text/html,<p>hi</p>", false, "null"},
      {"data:text/html,<p>hi</p>", true, "null"},
      {"orvanta://localhost/", false, "http://orvanta.localhost"},
      {"orvanta://localhost/", true, "https://orvanta.localhost"},
      {"custom:opaque", false, "http://custom.localhost"},
      {"file:///C:/page.html", false, "http://file.localhost"},
      {"http://", false, "null"},
      {"index.html", false, "null"},  // a path must be resolved against the base address first
  };
  for (const auto& [start_url, https, origin] : cases) {
    EXPECT_EQ(window_origin(std::string_view(start_url), https), origin) << start_url;
  }
}

// Where the engine registers the scheme itself, a page on it has the scheme's own origin, and the
// scheme's own base address is where a path loads; the http and https forms stay as they are.
TEST(WindowOrigin, WithCustomSchemesAnotherSchemeIsItsOwnOrigin) {
  const std::pair<const char*, const char*> cases[] = {
      {"orvanta://localhost/", "orvanta://localhost"},
      {"orvanta://localhost/index.html?x#y", "orvanta://localhost"},
      {"custom:opaque", "custom://localhost"},
      {"https://app.orvanta.io/#/square", "https://app.orvanta.io"},
      {"http://orvanta.localhost/", "http://orvanta.localhost"},
      {"data:text/html,<p>hi</p>", "null"},
  };
  for (const auto& [start_url, origin] : cases) {
    EXPECT_EQ(window_origin(std::string_view(start_url), false, true), origin) << start_url;
  }
  EXPECT_EQ(local_custom_scheme_address(), "orvanta://localhost/");
}

}  // namespace
}  // namespace orvanta
