#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "opener/handed_url.h"

namespace orvanta {
namespace {

struct HandedCase {
  std::string given;
  std::optional<std::string> handed;  // none: refused
};

class HandedUrl : public ::testing::TestWithParam<HandedCase> {};

TEST_P(HandedUrl, IsTheSerialisedUrlOrRefused) {
  const auto& c = GetParam();
  const auto handed = url_to_hand_on(c.given);
  if (c.handed) {
    ASSERT_TRUE(handed) << c.given << ": " << handed.error();
    EXPECT_EQ(*handed, *c.handed);
  } else {
    EXPECT_FALSE(handed) << c.given << " was handed on as " << *handed;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HandedUrl,
    ::testing::Values(
        // Written again as the URL Standard serialises them.
        HandedCase{"https://example.com", "https://example.com/"},
        HandedCase{"HTTPS://Example.COM:443/a/./b/../c?q=1#top", "https://example.com/a/c?q=1#top"},
        HandedCase{"http://example.com:8080", "http://example.com:8080/"},
        HandedCase{"https://example.com/a b//c", "https://example.com/a%20b//c"},
        HandedCase{"https://example.com/\"<>`{}^?q='\"<>`#\"<>`'",
                   "https://example.com/%22%3C%3E%60%7B%7D%5E?q=%27%22%3C%3E`#%22%3C%3E%60'"},
        HandedCase{"https://example.com/caf\xC3\xA9?\xE2\x82\xAC", "https://example.com/caf%C3%A9?%E2%82%AC"},
        HandedCase{"https://example.com/%41%zz", "https://example.com/%41%zz"},
        HandedCase{"http://127.0.0.1/", "http://127.0.0.1/"},
        HandedCase{"http://[::1]:8000/", "http://[::1]:8000/"},
        HandedCase{"mailto:ana@example.org?subject=Hi there&body=a%0Ab",
                   "mailto:ana@example.org?subject=Hi%20there&body=a%0Ab"},
        HandedCase{"mailto:ana@example.org?cc=attach@example.org", "mailto:ana@example.org?cc=attach@example.org"},
        HandedCase{"tel:+1 555 0100", "tel:+1%20555%200100"},
        // Controls and whitespace that a handler could split on or read as more than the URL.
        HandedCase{"http://attacker.invalid/a\nb", std::nullopt},
        HandedCase{"https://x/\r\n--help", std::nullopt},
        HandedCase{"https://x/\t", std::nullopt},
        HandedCase{"https://x/\x7F", std::nullopt},
        HandedCase{std::string("https://x/\0y", 12), std::nullopt},
        HandedCase{" https://x/", std::nullopt},
        HandedCase{"https://x/ ", std::nullopt},
        HandedCase{"https://exa mple.com/", std::nullopt},
        // Credentials, in every spelling.
        HandedCase{"http://user:pass@host/", std::nullopt},
        HandedCase{"http://user@host/", std::nullopt},
        HandedCase{"http://:pass@host/", std::nullopt},
        HandedCase{"https://a@b@host/", std::nullopt},
        // Hosts a reader could take for something else.
        HandedCase{"http://0x7f.1/", std::nullopt},
        HandedCase{"http://2130706433/", std::nullopt},
        HandedCase{"http://127.000.0.1/", std::nullopt},
        HandedCase{"http://1.2.3.4./", std::nullopt},
        HandedCase{"http://256.1.1.1/", std::nullopt},
        HandedCase{"http://caf\xC3\xA9.example/", std::nullopt},
        // A percent-encoded host is handed on decoded, as the engine reads it.
        HandedCase{"http://a%2eb/", "http://a.b/"},
        HandedCase{"http://a\"b/", std::nullopt},
        HandedCase{"http://[::1x]/", std::nullopt},
        // Files that a mail program would attach, however the field is written.
        HandedCase{"mailto:x@y?attach=/etc/passwd", std::nullopt},
        HandedCase{"mailto:x@y?subject=a&Attachment=/etc/passwd", std::nullopt},
        HandedCase{"mailto:x@y?%61ttach=/etc/passwd", std::nullopt},
        HandedCase{"mailto:x@y?%2561ttach=/etc/passwd", std::nullopt},
        HandedCase{"mailto:x@y?ATTACH", std::nullopt},
        HandedCase{"mailto:x@y?body=1;attach=/etc/passwd", std::nullopt},
        HandedCase{"mailto:x@y#?attach=/etc/passwd", std::nullopt},
        HandedCase{"mailto:x@y%3Fattach=/etc/passwd", std::nullopt},
        HandedCase{"MAILTO:x@y?attach=/etc/passwd", std::nullopt},
        // Not URLs at all.
        HandedCase{"", std::nullopt},
        HandedCase{"example.com/a", std::nullopt},
        HandedCase{"http://", std::nullopt},
        HandedCase{"file:///etc/passwd", std::nullopt},
        HandedCase{"file::/!//Ah-o", std::nullopt}));

}  // namespace
}  // namespace orvanta
