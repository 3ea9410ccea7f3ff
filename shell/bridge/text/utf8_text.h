#pragma once
// Text taken from pages and files: percent-decoding and repair of invalid UTF-8.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace orvanta {

// Each invalid sequence becomes U+FFFD, one per maximal ill-formed subpart (the Unicode practice
// that WHATWG decoders follow); valid input comes back unchanged.
std::string repair_utf8(std::span<const std::uint8_t> bytes);
std::string repair_utf8(std::string_view bytes);

// "%" and two hexadecimal digits (either case) become that byte; any other "%" stays, and "+" is
// not a space. The result is raw bytes, not necessarily UTF-8.
std::string percent_decode(std::string_view text);

}  // namespace orvanta
