#include "bridge/text/json_parse.h"

#include <gtest/gtest.h>

#include <string>

namespace orvanta {
namespace {

using nlohmann::json;

// The value with the kind of each number: u, i or f before it.
std::string typed(const json& value) {
  std::string text;
  if (value.is_array()) {
    for (const json& item : value) text += typed(item) + ",";
    return "[" + text + "]";
  }
  if (value.is_object()) {
    for (auto field = value.begin(); field != value.end(); ++field) text += field.key() + ":" + typed(*field) + ",";
    return "{" + text + "}";
  }
  if (value.is_number_unsigned()) return "u" + value.dump();
  if (value.is_number_integer()) return "i" + value.dump();
  if (value.is_number_float()) return "f" + value.dump();
  return value.dump();
}

// A text over the fast reader's size: the value, padded with spaces.
std::string large(std::string text) {
  text.append(kFastJsonParseBytes, ' ');
  return text;
}

// The text in a buffer with the reader's padding to spare after it, as the platforms leave it.
std::string with_padding(std::string text) {
  text.reserve(text.size() + kJsonReadPadding);
  return text;
}

std::string parse_failure(std::string_view text, bool padded = false) {
  try {
    const json value = parse_json_text(text, padded);
  } catch (const json::exception& error) {
    return error.what();
  }
  return "parsed";
}

std::string nlohmann_failure(std::string_view text) {
  try {
    const json value = json::parse(text.data(), text.data() + text.size());
  } catch (const json::exception& error) {
    return error.what();
  }
  return "parsed";
}

// The fast reading is nlohmann's reading: the same value with numbers of the same kinds, which the
// bridge's checks (an id is an unsigned number) tell apart.
TEST(JsonParse, TheFastReadingIsNlohmannsReading) {
  const char* const texts[] = {
      R"({"cmd":"greet","callback":7,"error":-8,"payload":{"name":"\u00e9\ud83d\ude00\u0000"}})",
      R"([0, 1, -1, 9223372036854775807, 9223372036854775808, 18446744073709551615, -9223372036854775808])",
      R"([1.5, -2.25e-3, 1e308, 1e-400, 0.0, true, false, null, "", [], {}])",
      R"({"a": 1, "a": 2, "b": {"a": [1, {"c": null}]}})",
  };
  for (const char* text : texts) {
    SCOPED_TRACE(text);
    const json slow = json::parse(text);
    const auto fast = parse_json_fast(text);
    ASSERT_TRUE(fast);
    EXPECT_EQ(typed(*fast), typed(slow));
    EXPECT_EQ(typed(parse_json_text(text)), typed(slow));
    EXPECT_EQ(typed(parse_json_text(large(text))), typed(slow));
    EXPECT_EQ(typed(parse_json_text(with_padding(large(text)), true)), typed(slow));
  }
  EXPECT_TRUE(parse_json_fast("[5]").value()[0].is_number_unsigned());
  EXPECT_TRUE(parse_json_fast("[-5]").value()[0].is_number_integer());
}

// Where simdjson refuses a text, or cannot tell that its reading is nlohmann's, nlohmann reads it,
// and a failure's text is nlohmann's byte for byte.
TEST(JsonParse, AnythingElseIsNlohmannsOwn) {
  EXPECT_FALSE(parse_json_fast("[0, -0]"));
  EXPECT_FALSE(parse_json_fast(std::string_view()));
  // Small texts and large ones alike: they are read with parsers of different lifetimes.
  for (const auto& sized : {+[](std::string text) { return text; }, +[](std::string text) { return large(text); }}) {
    EXPECT_EQ(typed(parse_json_text(sized("[0, -0, -0.0]"))), "[u0,i0,f-0.0,]");
    EXPECT_EQ(parse_json_text(sized("[18446744073709551616]"))[0], json(18446744073709551616.0));
  }
  const std::string broken[] = {large("{\"a\": }"), large("[1e400]"), large("[\"\xff\"]"), large("[\"\\ud800\"]"),
                                large(""), large("[1] x"), "{\"a\": }", "[1e400]", "[\"\xff\"]", "[\"\\ud800\"]", "",
                                "[1] x", std::string(2000, '[')};
  for (const std::string& text : broken) {
    SCOPED_TRACE(text.substr(0, 12));
    EXPECT_FALSE(parse_json_fast(text));
    EXPECT_EQ(parse_failure(text), nlohmann_failure(text));
    EXPECT_NE(parse_failure(text), "parsed");
    EXPECT_EQ(parse_failure(with_padding(text), true), nlohmann_failure(text));
  }
}

}  // namespace
}  // namespace orvanta
