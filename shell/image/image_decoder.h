#pragma once
// Image file bytes from a page or a file, recognised by their first bytes: PNG or ICO.

#include <cstdint>
#include <span>

#include "image/image.h"
#include "support/result.h"

namespace orvanta {

Result<Image> decode_image(std::span<const std::uint8_t> bytes);

}  // namespace orvanta
