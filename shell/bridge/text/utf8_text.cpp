/*
 * Repairs ill-formed UTF-8 and undoes percent-encoding, each in one pass from front to back into a
 * new string. The repair asks a validator at each position for either the length of a sequence to
 * copy or the size of a bad piece to replace. Decoding works on bytes and does not check what they
 * form, so its result may still need the repair.
 */
#include "bridge/text/utf8_text.h"

#include <optional>

namespace orvanta {
namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

// Length of the valid UTF-8 sequence at `at`, or 0 with `subpart` set to how many bytes form the
// maximal ill-formed subpart to replace by one U+FFFD.
std::size_t valid_sequence(std::span<const std::uint8_t> bytes, std::size_t at,
                           std::size_t& subpart) {
  const std::uint8_t lead = bytes[at];
  subpart = 1;
  if (lead < 0x80) return 1;
  std::size_t length = 0;
  std::uint8_t low = 0x80;
  std::uint8_t high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;   // no overlong forms
    if (lead == 0xED) high = 0x9F;  // no surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;   // no overlong forms
    if (lead == 0xF4) high = 0x8F;  // nothing above U+10FFFF
  } else {
    // Continuation bytes, C0, C1 and F5 to FF cannot start a sequence; subpart is still 1, so just
    // this byte is replaced.
    return 0;
  }
  for (std::size_t i = 1; i < length; ++i) {
    if (at + i >= bytes.size()) return 0;
    const std::uint8_t next = bytes[at + i];
    if (next < low || next > high) return 0;
    // The narrowed range holds for the second byte alone; later ones may be anything from 80 to
    // BF.
    low = 0x80;
    high = 0xBF;
    // Counts the bytes accepted so far. For E2 82 41, 82 makes it 2 and 41 fails, so one U+FFFD
    // replaces E2 82 and the "A" is read afresh.
    subpart = i + 1;
  }
  return length;
}

std::optional<std::uint8_t> hex_value(char c) {
  if (c >= '0' && c <= '9') return static_cast<std::uint8_t>(c - '0');
  if (c >= 'a' && c <= 'f') return static_cast<std::uint8_t>(c - 'a' + 10);
  if (c >= 'A' && c <= 'F') return static_cast<std::uint8_t>(c - 'A' + 10);
  return std::nullopt;
}

}  // namespace

std::string repair_utf8(std::span<const std::uint8_t> bytes) {
  std::string out;
  out.reserve(bytes.size());
  std::size_t at = 0;
  while (at < bytes.size()) {
    std::size_t subpart = 1;
    const std::size_t length = valid_sequence(bytes, at, subpart);
    if (length == 0) {
      out.append(kReplacement);
      at += subpart;
    } else {
      out.append(reinterpret_cast<const char*>(bytes.data() + at), length);
      at += length;
    }
  }
  return out;
}

std::string repair_utf8(std::string_view bytes) {
  return repair_utf8(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

std::string percent_decode(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Both digits must lie inside the text, so a "%4" at the end is copied as it stands.
    if (text[i] == '%' && i + 2 < text.size()) {
      const auto high = hex_value(text[i + 1]);
      const auto low = hex_value(text[i + 2]);
      if (high && low) {
        out.push_back(static_cast<char>((*high << 4) | *low));
        // Steps past the digits, so output is never decoded again: "%2541" gives "%41".
        i += 2;
        continue;
      }
    }
    out.push_back(text[i]);
  }
  return out;
}

}  // namespace orvanta
