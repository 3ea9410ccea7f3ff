#pragma once
// The two transformations the build applies to every front-end file.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orvanta::assets {

// One complete Brotli stream at the highest quality with a 22-bit window; nothing on failure.
std::optional<std::vector<std::uint8_t>> brotli_compress(const std::vector<std::uint8_t>& bytes);

// "'sha256-" + Base64 of the SHA-256 digest + "'", over the bytes exactly as given.
std::optional<std::string> sha256_source_expression(const std::vector<std::uint8_t>& bytes);

}  // namespace orvanta::assets
