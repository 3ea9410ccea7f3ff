#pragma once
// A straight-alpha RGBA image: rows top first, 4 bytes a pixel. Pixels the image owns, or pixels
// that live in the program's read-only data (the default window icon) and are only referenced.

#include <cstdint>
#include <span>
#include <variant>
#include <vector>

namespace orvanta {

class Image {
 public:
  // The caller has checked that `rgba` holds width x height x 4 bytes.
  Image(std::vector<std::uint8_t> rgba, std::uint32_t width, std::uint32_t height)
      : pixels_(std::move(rgba)), width_(width), height_(height) {}
  static Image referencing(std::span<const std::uint8_t> rgba, std::uint32_t width,
                           std::uint32_t height) {
    return Image(rgba, width, height);
  }

  std::span<const std::uint8_t> rgba() const {
    if (const auto* owned = std::get_if<std::vector<std::uint8_t>>(&pixels_)) return *owned;
    return std::get<std::span<const std::uint8_t>>(pixels_);
  }
  std::uint32_t width() const { return width_; }
  std::uint32_t height() const { return height_; }

 private:
  Image(std::span<const std::uint8_t> rgba, std::uint32_t width, std::uint32_t height)
      : pixels_(rgba), width_(width), height_(height) {}

  std::variant<std::vector<std::uint8_t>, std::span<const std::uint8_t>> pixels_;
  std::uint32_t width_;
  std::uint32_t height_;
};

}  // namespace orvanta
