// The bridge's JSON writer: its quick way for plain texts writes what the library's writer does,
// whether the text comes in a JSON value or on its own.
#include <gtest/gtest.h>

#include <string>

#include "bridge/requests/invoke_outcome.h"
#include "bridge/text/json_text.h"

namespace orvanta {
namespace {

TEST(JsonText, TextsAreWrittenAsTheLibraryWritesThem) {
  const std::string cases[] = {
      "",
      "plain text, with digits 123 and ~",
      "a \"quote\"",
      "a back\\slash",
      "a tab\tand a line\n",
      std::string("a control \x01 and a NUL ") + '\0',
      "a delete \x7f",
      "non-ASCII: \xc3\xa9t\xc3\xa9",
      std::string(1 << 20, 'x'),
      // Long texts are scanned in blocks: what needs escaping counts at every place in a block.
      std::string(63, 'x') + '"',
      std::string(64, 'x') + '\\' + std::string(70, 'x'),
      std::string(127, 'x') + '\x1f',
      std::string(128, 'x') + "\xc3\xa9",
      std::string(1000, 'x') + '\x7f' + std::string(27, 'x'),
  };
  for (const std::string& text : cases) {
    SCOPED_TRACE(text.substr(0, 40));
    const auto written = write_json(nlohmann::json(text));
    ASSERT_TRUE(written) << written.error();
    EXPECT_EQ(*written, nlohmann::json(text).dump());
    const auto from_text = write_json_string(text);
    ASSERT_TRUE(from_text) << from_text.error();
    EXPECT_EQ(*from_text, *written);
    const auto in_place = write_json_string_in_place(text);
    ASSERT_TRUE(in_place) << in_place.error();
    EXPECT_EQ(*in_place, *written);
  }
  // Bytes that are not UTF-8 still fail with the library's text.
  const auto broken = write_json(nlohmann::json(std::string("\xff")));
  ASSERT_FALSE(broken);
  EXPECT_NE(broken.error().find("invalid UTF-8 byte"), std::string::npos) << broken.error();
  const auto broken_text = write_json_string("\xff");
  ASSERT_FALSE(broken_text);
  EXPECT_EQ(broken_text.error(), broken.error());
  const auto broken_in_place = write_json_string_in_place("\xff");
  ASSERT_FALSE(broken_in_place);
  EXPECT_EQ(broken_in_place.error(), broken.error());
}

// A plain text with room for the quotes becomes its JSON text in its own buffer.
TEST(JsonText, APlainTextWithRoomIsWrittenInPlace) {
  std::string text(1 << 20, 'x');
  text.reserve(text.size() + 2);
  const char* buffer = text.data();
  const auto written = write_json_string_in_place(std::move(text));
  ASSERT_TRUE(written) << written.error();
  EXPECT_EQ(written->data(), buffer);
  EXPECT_EQ(*written, '"' + std::string(1 << 20, 'x') + '"');
}

TEST(JsonText, ATextAnswerIsTheAnswerOfItsJsonString) {
  for (const std::string text : {"Hello, Ada!", "a \"quote\"", "\xc3\xa9", "\xff"}) {
    SCOPED_TRACE(text);
    EXPECT_EQ(InvokeOutcome::resolved_text(text), InvokeOutcome::resolved(nlohmann::json(text)));
    EXPECT_EQ(InvokeOutcome::resolved_owned_text(text), InvokeOutcome::resolved(nlohmann::json(text)));
  }
  // Not UTF-8: the owner's mistake still settles the promise, as a rejection.
  EXPECT_TRUE(InvokeOutcome::resolved_text("\xff").is_rejected());
}

}  // namespace
}  // namespace orvanta
