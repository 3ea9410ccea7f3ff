#pragma once
// Icon files (.ico): the directory is read here, the chosen entry's PNG image by libpng.

#include <cstdint>
#include <span>

#include "image/image.h"
#include "support/result.h"

namespace orvanta {

bool has_ico_header(std::span<const std::uint8_t> bytes);

// The largest entry stored as PNG. Entries stored as device-independent bitmaps are passed over;
// a file with only those is refused.
Result<Image> decode_ico(std::span<const std::uint8_t> bytes);

}  // namespace orvanta
