#include "image/png_decoder.h"

#include <cstring>
#include <string>

#include <png.h>

#include "image/image_limits.h"

namespace orvanta {
namespace {

// libpng's simplified reader, released on every path.
class PngReader {
 public:
  PngReader() {
    std::memset(&image_, 0, sizeof image_);
    image_.version = PNG_IMAGE_VERSION;
  }
  ~PngReader() { png_image_free(&image_); }
  PngReader(const PngReader&) = delete;
  PngReader& operator=(const PngReader&) = delete;

  png_image& image() { return image_; }
  std::string failure() const { return "invalid PNG image: " + std::string(image_.message); }

 private:
  png_image image_;
};

// Deflate cannot expand data by more than 1,032 times, so a file too short to hold its own image
// data is refused before the pixel buffer is allocated. The header fields sit at fixed offsets
// once libpng has accepted the IHDR chunk, which must come first.
bool could_hold_image_data(std::span<const std::uint8_t> bytes) {
  const auto field = [&](std::size_t at) {
    return std::uint64_t{bytes[at]} << 24 | std::uint64_t{bytes[at + 1]} << 16 |
           std::uint64_t{bytes[at + 2]} << 8 | bytes[at + 3];
  };
  const std::uint64_t width = field(16), height = field(20);
  const std::uint64_t depth = bytes[24];
  std::uint64_t channels = 1;
  switch (bytes[25]) {
    case 2: channels = 3; break;
    case 4: channels = 2; break;
    case 6: channels = 4; break;
    default: break;
  }
  const std::uint64_t raw = height * (1 + (width * channels * depth + 7) / 8);
  return raw <= std::uint64_t{bytes.size()} * 1032;
}

}  // namespace

bool has_png_signature(std::span<const std::uint8_t> bytes) {
  static constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  return bytes.size() >= 8 && std::memcmp(bytes.data(), kSignature, 8) == 0;
}

Result<Image> decode_png(std::span<const std::uint8_t> bytes) {
  if (!has_png_signature(bytes)) return make_error("invalid PNG image: no PNG signature");
  PngReader reader;
  png_image& image = reader.image();
  if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
    return make_error(reader.failure());
  }
  auto size = checked_rgba_size(image.width, image.height);
  if (!size) return make_error(size.error());
  if (bytes.size() < 26 || !could_hold_image_data(bytes)) {
    return make_error("invalid PNG image: the file is too short for a " +
                      std::to_string(image.width) + "x" + std::to_string(image.height) + " image");
  }
  image.format = PNG_FORMAT_RGBA;
  std::vector<std::uint8_t> rgba(*size);
  if (!png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr)) {
    return make_error(reader.failure());
  }
  return Image(std::move(rgba), image.width, image.height);
}

}  // namespace orvanta
