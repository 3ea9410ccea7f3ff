#pragma once
// Standard Base64 (RFC 4648 section 4, with "=" padding): request and response bodies cross the
// DevTools pipe in this form.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace orvanta {

std::string base64_encode(std::span<const std::uint8_t> bytes);
// Nothing for text that is not canonical padded Base64.
std::optional<std::vector<std::uint8_t>> base64_decode(std::string_view text);

}  // namespace orvanta
