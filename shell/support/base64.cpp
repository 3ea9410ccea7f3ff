/*
 * Converts between bytes and padded Base64, taking three bytes or four characters at a time
 * through a 24-bit number. Encoding indexes the alphabet with 6-bit slices, and decoding uses a
 * reverse table built from that same alphabet at compile time, so the two cannot drift apart.
 */
#include "support/base64.h"

#include <array>

namespace orvanta {
namespace {

constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

constexpr std::array<int, 256> make_decoder() {
  std::array<int, 256> table{};
  // -1 marks a byte outside the alphabet. "=" is one of these, so padding anywhere but the end
  // fails the decoder's digit check.
  for (auto& entry : table) entry = -1;
  for (std::size_t i = 0; i < kAlphabet.size(); ++i) table[static_cast<unsigned char>(kAlphabet[i])] = static_cast<int>(i);
  return table;
}
constexpr auto kDecoder = make_decoder();

}  // namespace

// Both directions write into a buffer sized once: bodies of megabytes pass through here.
std::string base64_encode(std::span<const std::uint8_t> bytes) {
  // Rounds up to whole groups: 4 bytes give (4 + 2) / 3 * 4 = 8 characters. Filling with "=" means
  // the tail below writes only its real digits.
  std::string out((bytes.size() + 2) / 3 * 4, '=');
  char* to = out.data();
  std::size_t i = 0;
  for (; i + 2 < bytes.size(); i += 3, to += 4) {
    const std::uint32_t n = (std::uint32_t{bytes[i]} << 16) | (std::uint32_t{bytes[i + 1]} << 8) | bytes[i + 2];
    to[0] = kAlphabet[(n >> 18) & 63];
    to[1] = kAlphabet[(n >> 12) & 63];
    to[2] = kAlphabet[(n >> 6) & 63];
    to[3] = kAlphabet[n & 63];
  }
  const std::size_t rest = bytes.size() - i;
  if (rest > 0) {
    std::uint32_t n = std::uint32_t{bytes[i]} << 16;
    if (rest == 2) n |= std::uint32_t{bytes[i + 1]} << 8;
    to[0] = kAlphabet[(n >> 18) & 63];
    to[1] = kAlphabet[(n >> 12) & 63];
    if (rest == 2) to[2] = kAlphabet[(n >> 6) & 63];
  }
  return out;
}

std::optional<std::vector<std::uint8_t>> base64_decode(std::string_view text) {
  if (text.size() % 4 != 0) return std::nullopt;
  // Only the last group may end in padding: one "=" or two.
  const std::size_t last_pad =
      text.empty() ? 0 : (text[text.size() - 1] == '=') + (text[text.size() - 2] == '=');
  // "TQ==" has two pads, so 4 / 4 * 3 - 2 = 1 byte; the writes below are skipped by the same
  // count.
  std::vector<std::uint8_t> out(text.size() / 4 * 3 - last_pad);
  std::uint8_t* to = out.data();
  for (std::size_t i = 0; i < text.size(); i += 4) {
    const bool last = i + 4 == text.size();
    const int pad = last ? static_cast<int>(last_pad) : 0;
    // One pad must be the final character; this turns away endings such as "=A", which also count
    // as one.
    if (pad == 1 && text[i + 2] == '=') return std::nullopt;
    std::uint32_t n = 0;
    for (std::size_t j = 0; j < 4; ++j) {
      const bool padded = static_cast<int>(j) >= 4 - pad;
      const int digit = padded ? 0 : kDecoder[static_cast<unsigned char>(text[i + j])];
      if (digit < 0) return std::nullopt;
      n = (n << 6) | static_cast<std::uint32_t>(digit);
    }
    *to++ = static_cast<std::uint8_t>(n >> 16);
    if (pad < 2) *to++ = static_cast<std::uint8_t>((n >> 8) & 0xFF);
    if (pad < 1) *to++ = static_cast<std::uint8_t>(n & 0xFF);
  }
  return out;
}

}  // namespace orvanta
