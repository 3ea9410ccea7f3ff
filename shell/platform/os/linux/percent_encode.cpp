/*
 * Escapes text byte by byte, so a multi-byte UTF-8 character becomes several "%XX" groups.
 */
#include "platform/os/linux/percent_encode.h"

namespace orvanta::linux_backend {

std::string percent_encode(std::string_view text, std::string_view also_plain) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    // Unsigned, so that a byte above 0x7F shifts down to a table index of 8 to 15, not a negative
    // one.
    const auto byte = static_cast<unsigned char>(c);
    const bool plain = (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') ||
                       (byte >= '0' && byte <= '9') || byte == '-' || byte == '.' || byte == '_' ||
                       byte == '~' || also_plain.find(c) != std::string_view::npos;
    if (plain) {
      out += c;
    } else {
      out += '%';
      // 0xE9 becomes "%E9": the high half is 14, the low half 9.
      out += kHex[byte >> 4];
      out += kHex[byte & 0x0F];
    }
  }
  return out;
}

}  // namespace orvanta::linux_backend
