/*
 * Checks an event name by decoding its UTF-8 one code point at a time and testing each against
 * four punctuation marks and a table of ranges. Malformed bytes make the whole name invalid.
 */
#include "bridge/events/event_name.h"

#include <algorithm>
#include <optional>

#include "bridge/text/unicode_alnum.h"

namespace orvanta {
namespace {

// The next code point of well-formed UTF-8; none for anything else.
std::optional<char32_t> next_code_point(std::string_view text, std::size_t& at) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(at);
  // The lead byte's high bits give the length; a continuation byte or a lead from 0xF8 up gives 0
  // and is refused.
  const int length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
  if (length == 0 || at + static_cast<std::size_t>(length) > text.size()) return std::nullopt;
  // The shifted mask keeps the lead's payload bits. For C3 A9, 0xC3 & 0x1F is 3, and (3 << 6) |
  // 0x29 is 0xE9.
  char32_t code = length == 1 ? lead : static_cast<char32_t>(lead & (0x7F >> length));
  for (int i = 1; i < length; ++i) {
    const unsigned char next = byte(at + static_cast<std::size_t>(i));
    if ((next & 0xC0) != 0x80) return std::nullopt;
    code = (code << 6) | (next & 0x3F);
  }
  // Indexed by length, this refuses overlong forms: C0 80 decodes to 0, below the 0x80 that two
  // bytes must reach.
  static constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
  if (code < kSmallest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return std::nullopt;
  at += static_cast<std::size_t>(length);
  return code;
}

}  // namespace

bool is_unicode_alnum(char32_t code_point) {
  const UnicodeRange* end = kUnicodeAlnumRanges + kUnicodeAlnumRangeCount;
  // Finds the first range that starts after the code point, so only the range before it can hold
  // the code point. This needs the table sorted by first, without overlaps.
  const UnicodeRange* found = std::upper_bound(
      kUnicodeAlnumRanges, end, code_point, [](char32_t code, const UnicodeRange& range) { return code < range.first; });
  return found != kUnicodeAlnumRanges && code_point <= (found - 1)->last;
}

bool is_valid_event_name(std::string_view utf8) {
  for (std::size_t at = 0; at < utf8.size();) {
    const auto code = next_code_point(utf8, at);
    if (!code) return false;
    if (*code == '-' || *code == '/' || *code == ':' || *code == '_') continue;
    if (!is_unicode_alnum(*code)) return false;
  }
  return true;
}

}  // namespace orvanta
