#pragma once
// Reading bridge headers: names compare without regard to case, values must be visible ASCII, and
// callback and data ids are decimal unsigned 32-bit numbers.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "bridge/requests/web_request.h"
#include "support/ascii_case.h"

namespace orvanta {

// Whether two header names are the same, compared without regard to ASCII case. Inline: every
// request compares each of its headers with each name the bridge looks for.
inline bool same_header_name(std::string_view a, std::string_view b) {
  return ascii_equal_ignoring_case(a, b);
}

// The value of the first header with this name, compared without regard to ASCII case.
const std::string* find_header(const std::vector<HttpHeader>& headers, std::string_view name);

// Visible ASCII, space and tab: what an HTTP header value may hold as text.
bool is_visible_ascii(std::string_view text);

// Digits only, with one optional leading "+", at most 4294967295.
std::optional<std::uint32_t> parse_decimal_u32(std::string_view text);

}  // namespace orvanta
