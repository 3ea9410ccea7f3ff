/*
 * Turns two sides into an RGBA byte count, refusing empty sides first, then overlong ones, then
 * too large a total.
 */
#include "image/image_limits.h"

#include <string>

namespace orvanta {

Result<std::uint64_t> checked_rgba_size(std::uint64_t width, std::uint64_t height) {
  if (width == 0 || height == 0) {
    return make_error("image size " + std::to_string(width) + "x" + std::to_string(height) +
                      " is empty");
  }
  if (width > kMaxImageSide || height > kMaxImageSide) {
    return make_error("image size " + std::to_string(width) + "x" + std::to_string(height) +
                      " exceeds the limit of " + std::to_string(kMaxImageSide) + " pixels a side");
  }
  // Both sides are at most 2^14, so the product cannot overflow 64 bits.
  const std::uint64_t bytes = width * height * 4;
  // The side limit alone would allow 16,384 x 16,384 x 4 bytes, four times this bound. 8,192 x
  // 8,192 comes to exactly 256 MiB and passes.
  if (bytes > kMaxImageBytes) {
    return make_error("image size " + std::to_string(width) + "x" + std::to_string(height) +
                      " needs " + std::to_string(bytes) + " bytes, more than the limit of " +
                      std::to_string(kMaxImageBytes));
  }
  return bytes;
}

}  // namespace orvanta
