#pragma once
// Z85 (ZeroMQ RFC 32): four bytes become five printable characters.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace orvanta {

// Encodes data whose length is a multiple of four; other lengths have no Z85 form.
std::optional<std::string> z85_encode(std::span<const std::uint8_t> data);

// Decodes text whose length is a multiple of five; nothing for any other text.
std::optional<std::vector<std::uint8_t>> z85_decode(std::string_view text);

}  // namespace orvanta
