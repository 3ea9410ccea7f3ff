// The message-channel messages built in serialised form are the very values, byte for byte, that
// GVariant builds from their format strings, whatever the text.

#include "platform/engine/webkitgtk/extension/message_parts.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace orvanta::webkit_backend::message_parts {
namespace {

// Takes over the floating reference a new value comes with, so callers pass a fresh value and need
// not free it. The bytes are copied out before the value is released.
std::string serialised(GVariant* value) {
  g_variant_ref_sink(value);
  const std::string bytes(static_cast<const char*>(g_variant_get_data(value)), g_variant_get_size(value));
  g_variant_unref(value);
  return bytes;
}

TEST(MessageParts, MatchFormatBuiltValuesByteForByte) {
  using namespace std::string_view_literals;
  for (const std::string_view text : {""sv, "{}"sv, "{\"cmd\":\"greet\",\"callback\":4294967295}"sv, "é ✓ 𝄞"sv}) {
    // g_variant_new needs text that ends in a NUL, which a string_view does not promise.
    const std::string characters(text);
    // The arguments are variadic, so each must have exactly the width its format letter names; a
    // plain int for a t would be misread.
    EXPECT_EQ(serialised(document_text(7, 0xfedcba9876543210u, text)),
              serialised(g_variant_new("(tts)", guint64{7}, guint64{0xfedcba9876543210u}, characters.c_str())))
        << text;
    for (const bool script : {false, true}) {
      // The boolean takes one byte and the number must start at a multiple of 4, so bytes 1 to 3
      // are padding that has to match too, and the text starts at byte 8.
      EXPECT_EQ(serialised(answer(script, 4294967295u, text)),
                serialised(g_variant_new("(bus)", gboolean{script}, guint32{4294967295u}, characters.c_str())))
          << text;
    }
  }
}

TEST(MessageParts, ReadBackThroughGVariantsOwnReaders) {
  GVariant* value = g_variant_ref_sink(answer(true, 42, "console.log(1)"));
  ASSERT_TRUE(g_variant_is_normal_form(value));
  gboolean script = FALSE;
  guint32 callback = 0;
  const char* text = nullptr;
  // The & borrows the text from inside the value, so the value may be released only after the last
  // use of text.
  g_variant_get(value, "(bu&s)", &script, &callback, &text);
  EXPECT_TRUE(script);
  EXPECT_EQ(callback, 42u);
  EXPECT_STREQ(text, "console.log(1)");
  g_variant_unref(value);
}

// An "s" holds neither invalid UTF-8 nor a NUL: the value stays a sound one.
TEST(MessageParts, TextsNoStringMayHoldAreMadeSound) {
  using namespace std::string_view_literals;
  // Each invalid byte here, the stray ff and the unfinished c3, becomes U+FFFD, which is ef bf bd
  // in UTF-8. A NUL ends the text, so only ab is kept of the five bytes.
  const struct {
    std::string_view text;
    const char* held;
  } cases[] = {
      {"a\xff" "b"sv, "a\xef\xbf\xbd" "b"},
      {"ab\0cd"sv, "ab"},
      {"\xc3"sv, "\xef\xbf\xbd"},
  };
  for (const auto& each : cases) {
    GVariant* value = g_variant_ref_sink(document_text(1, 2, each.text));
    EXPECT_TRUE(g_variant_is_normal_form(value));
    // The child is a reference of its own and is released apart from its parent.
    GVariant* text = g_variant_get_child_value(value, 2);
    EXPECT_STREQ(g_variant_get_string(text, nullptr), each.held);
    g_variant_unref(text);
    g_variant_unref(value);
  }
}

}  // namespace
}  // namespace orvanta::webkit_backend::message_parts
