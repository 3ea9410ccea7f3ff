/*
 * Checks the text helpers, namely Z85, semantic versions, URLs and Base64, by known pairs of input
 * and output and by inputs they have to refuse. A refused input gives an empty or failed result
 * that tests as false, so callers need to check the result before they use the value. Encoders and
 * decoders are run against the same pairs in both directions.
 */
#include <gtest/gtest.h>

#include "support/base64.h"
#include "support/semver.h"
#include "support/url.h"
#include "support/z85.h"

namespace orvanta {
namespace {

TEST(Z85, EncodesTheReferenceVector) {
  const std::uint8_t bytes[] = {0x86, 0x4F, 0xD2, 0x6F, 0xB5, 0x59, 0xF7, 0x5B};
  EXPECT_EQ(z85_encode(bytes), "HelloWorld");
  EXPECT_EQ(z85_decode("HelloWorld"), std::vector<std::uint8_t>(std::begin(bytes), std::end(bytes)));
}

// Four bytes become five characters, so encoding needs a multiple of four and decoding a multiple
// of five. Five base-85 digits can spell numbers up to 4437053124, more than four bytes hold, so a
// group of the right length can still be refused.
TEST(Z85, RejectsLengthsWithoutAForm) {
  const std::uint8_t three[] = {1, 2, 3};
  EXPECT_FALSE(z85_encode(three));
  EXPECT_FALSE(z85_decode("abcd"));
  EXPECT_FALSE(z85_decode("~~~~~"));  // outside the alphabet
  EXPECT_FALSE(z85_decode("%nSc1"));  // above 2^32 - 1
}

TEST(SemanticVersion, ParsesAllParts) {
  auto version = parse_semantic_version("1.0.2");
  ASSERT_TRUE(version);
  EXPECT_EQ(version->major, 1u);
  EXPECT_EQ(version->minor, 0u);
  EXPECT_EQ(version->patch, 2u);
  EXPECT_EQ(version->to_string(), "1.0.2");

  auto full = parse_semantic_version("2.10.0-rc.1+build.5");
  ASSERT_TRUE(full);
  EXPECT_EQ(full->pre_release, "rc.1");
  EXPECT_EQ(full->build, "build.5");
  EXPECT_EQ(full->to_string(), "2.10.0-rc.1+build.5");
}

TEST(SemanticVersion, RejectsMalformedTexts) {
  // Besides missing numbers, this covers leading zeros, both in "01.0.0" and in the numeric
  // pre-release "01", and a "-" or "+" with nothing after it.
  for (const char* text : {"", "1", "1.0", "1.0.x", "01.0.0", "1.0.0-", "1.0.0-01", "1.0.0+", "1..0"}) {
    EXPECT_FALSE(parse_semantic_version(text)) << text;
  }
}

// Parsing normalises: the host becomes lower case, "/a/../b" shrinks to "/b", and port 443 is
// dropped because it is the default for https. A data address has no host to build an origin from
// and gets the text "null".
TEST(Url, ParsesAddressesAndOrigins) {
  struct Case {
    const char* text;
    const char* href;
    const char* origin;
  };
  const Case cases[] = {
      {"https://App.Orvanta.io/#/square", "https://app.orvanta.io/#/square", "https://app.orvanta.io"},
      {"http://127.0.0.1:8080/a/../b?q=1", "http://127.0.0.1:8080/b?q=1", "http://127.0.0.1:8080"},
      {"https://example.com:443", "https://example.com/", "https://example.com"},
      {"data:text/html,<p>x", "data:text/html,<p>x", "null"},
      {"orvanta://localhost/x", "orvanta://localhost/x", "orvanta://localhost"},
  };
  for (const auto& c : cases) {
    auto url = parse_url(c.text);
    ASSERT_TRUE(url) << c.text << ": " << url.error();
    EXPECT_EQ(url->href(), c.href);
    EXPECT_EQ(url->origin(), c.origin);
  }
  // A relative name needs a base, and port 99999 is above the highest possible port, 65535.
  for (const char* bad : {"index.html", "https://", "http://host:99999/", "", "://x"}) {
    EXPECT_FALSE(parse_url(bad)) << bad;
  }
}

TEST(Url, ResolvesReferencesAgainstABase) {
  auto base = parse_url("http://orvanta.localhost/");
  ASSERT_TRUE(base);
  EXPECT_EQ(resolve_url("index.html", *base)->href(), "http://orvanta.localhost/index.html");
  EXPECT_EQ(resolve_url("assets/../main.js?x#y", *base)->href(), "http://orvanta.localhost/main.js?x#y");
  EXPECT_EQ(resolve_url("/a/b", *base)->href(), "http://orvanta.localhost/a/b");
  // A reference with its own scheme replaces the base entirely.
  EXPECT_EQ(resolve_url("https://other.test/", *base)->href(), "https://other.test/");
}

}  // namespace
}  // namespace orvanta

namespace orvanta {
namespace {

// Three bytes make four characters. One left-over byte gives two "=" signs and two left-over bytes
// give one.
TEST(Base64, RoundTripsTheReferenceVectors) {
  const std::pair<const char*, const char*> cases[] = {
      {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foob", "Zm9vYg=="},
      {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"}};
  for (const auto& [plain, encoded] : cases) {
    const std::string text(plain);
    const std::vector<std::uint8_t> bytes(text.begin(), text.end());
    EXPECT_EQ(base64_encode(bytes), encoded);
    EXPECT_EQ(base64_decode(encoded), bytes) << encoded;
  }
  // These cover a missing or excess "=", a character outside the alphabet, padding at the start,
  // and data that goes on after padding.
  for (const char* bad : {"Zg=", "Z===", "Zm9v!A==", "=Zm9", "Zg==Zg=="}) {
    EXPECT_FALSE(base64_decode(bad)) << bad;
  }
}

}  // namespace
}  // namespace orvanta
