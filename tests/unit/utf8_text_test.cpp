#include <gtest/gtest.h>

#include <string>

#include "bridge/text/utf8_text.h"

namespace orvanta {
namespace {

constexpr const char* kFffd = "\xEF\xBF\xBD";

TEST(RepairUtf8, ReplacesEachMaximalIllFormedSubpart) {
  const std::pair<std::string, std::string> cases[] = {
      {"plain ascii", "plain ascii"},
      {"\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80"},  // é € 😀
      {"\x80", kFffd},                                                   // lone continuation byte
      {"\xC0\xAF", std::string(kFffd) + kFffd},                          // overlong "/"
      {"\xE0\x80\xAF", std::string(kFffd) + kFffd + kFffd},              // overlong three-byte form
      {"\xED\xA0\x80", std::string(kFffd) + kFffd + kFffd},              // surrogate half
      {"\xF4\x90\x80\x80", std::string(kFffd) + kFffd + kFffd + kFffd},  // above U+10FFFF
      {"\xF0\x9F\x98", kFffd},                                           // truncated at the end
      {"\xF0\x9F\x98"
       "a",
       std::string(kFffd) + "a"},  // truncated before text
      {"\xE2\x28\xA1", std::string(kFffd) + "(" + kFffd},
      {"\xFF\xFE", std::string(kFffd) + kFffd},
      {std::string("a\0b", 3), std::string("a\0b", 3)},
  };
  for (const auto& [input, repaired] : cases) {
    EXPECT_EQ(repair_utf8(std::string_view(input)), repaired);
  }
}

TEST(PercentDecode, DecodesOnlyWholeEscapes) {
  const std::pair<const char*, std::string> cases[] = {
      {"%6Dain.js", "main.js"},
      {"%6dain.js", "main.js"},
      {"a%20b", "a b"},
      {"a+b", "a+b"},
      {"100%", "100%"},
      {"%4", "%4"},
      {"%zz", "%zz"},
      {"%%41", "%A"},
      {"%00", std::string(1, '\0')},
      {"%E2%82%AC", "\xE2\x82\xAC"},
      {"%2F%5C", "/\\"},
  };
  for (const auto& [input, decoded] : cases) EXPECT_EQ(percent_decode(input), decoded) << input;
}

}  // namespace
}  // namespace orvanta
