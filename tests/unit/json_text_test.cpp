// The bridge's JSON writer: its quick way for plain texts writes what the library's writer does.
#include <gtest/gtest.h>

#include <string>

#include "bridge/json_text.h"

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
  };
  for (const std::string& text : cases) {
    SCOPED_TRACE(text.substr(0, 40));
    const auto written = write_json(nlohmann::json(text));
    ASSERT_TRUE(written) << written.error();
    EXPECT_EQ(*written, nlohmann::json(text).dump());
  }
  // Bytes that are not UTF-8 still fail with the library's text.
  const auto broken = write_json(nlohmann::json(std::string("\xff")));
  ASSERT_FALSE(broken);
  EXPECT_NE(broken.error().find("invalid UTF-8 byte"), std::string::npos) << broken.error();
}

}  // namespace
}  // namespace orvanta
