#pragma once
// PNG files of any colour type and depth, decoded by libpng into 8-bit straight RGBA.

#include <cstdint>
#include <span>

#include "image/image.h"
#include "support/result.h"

namespace orvanta {

// The image's size is read and checked against the image limits before its pixels are decoded.
Result<Image> decode_png(std::span<const std::uint8_t> bytes);

bool has_png_signature(std::span<const std::uint8_t> bytes);

}  // namespace orvanta
