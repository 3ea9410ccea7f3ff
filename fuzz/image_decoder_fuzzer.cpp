// Arbitrary bytes through the image decoding entry that pages reach with from_bytes: PNG and ICO.
#include <cstddef>
#include <cstdint>
#include <span>

#include "image/image_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto image = orvanta::decode_image(std::span<const std::uint8_t>(data, size));
  if (image) {
    const std::uint64_t expected = std::uint64_t{image->width()} * image->height() * 4;
    if (image->width() == 0 || image->height() == 0 || image->rgba().size() != expected) {
      __builtin_trap();
    }
  } else if (image.error().empty()) {
    __builtin_trap();
  }
  return 0;
}
