#pragma once
// Bounds on the images that pages and files can make the program hold. Every size is checked
// against them before any pixel buffer is allocated.

#include <cstdint>

#include "support/result.h"

namespace orvanta {

inline constexpr std::uint32_t kMaxImageSide = 16'384;
inline constexpr std::uint64_t kMaxImageBytes = 256ull * 1024 * 1024;

// The RGBA byte count of a width x height image, or the error naming the bound it breaks.
Result<std::uint64_t> checked_rgba_size(std::uint64_t width, std::uint64_t height);

}  // namespace orvanta
