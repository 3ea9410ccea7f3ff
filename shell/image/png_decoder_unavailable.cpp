// The PNG decoder of a build without libpng: every PNG is refused with a text that says why.

#include <cstring>

#include "image/png_decoder.h"

namespace orvanta {

bool has_png_signature(std::span<const std::uint8_t> bytes) {
  static constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  return bytes.size() >= 8 && std::memcmp(bytes.data(), kSignature, 8) == 0;
}

Result<Image> decode_png(std::span<const std::uint8_t>) {
  return make_error("PNG images cannot be decoded by this build of the program");
}

}  // namespace orvanta
