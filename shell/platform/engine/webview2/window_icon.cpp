#include "platform/engine/webview2/window_icon.h"

#include <vector>

#include "platform/os/win32/system_error_text.h"

namespace orvanta::windows_backend {

Result<UniqueIcon> create_window_icon(std::span<const std::uint8_t> rgba, std::uint32_t width,
                                      std::uint32_t height) {
  const std::uint64_t pixels = std::uint64_t{width} * height;
  if (width == 0 || height == 0 || width > 0x7FFF || height > 0x7FFF || rgba.size() != pixels * 4) {
    return make_error("icon pixels do not match " + std::to_string(width) + " x " +
                      std::to_string(height) + " RGBA");
  }
  // The colour bits are BGRA; the mask, one bit per pixel with rows padded to 16 bits, marks the
  // fully transparent pixels, so the icon also looks right where alpha is ignored.
  std::vector<std::uint8_t> colour(rgba.size());
  const std::size_t mask_stride = ((width + 15) / 16) * 2;
  std::vector<std::uint8_t> mask(mask_stride * height, 0);
  for (std::size_t i = 0; i < pixels; ++i) {
    const std::uint8_t* in = &rgba[i * 4];
    std::uint8_t* out = &colour[i * 4];
    out[0] = in[2];
    out[1] = in[1];
    out[2] = in[0];
    out[3] = in[3];
    if (in[3] == 0) {
      const std::size_t row = i / width;
      const std::size_t column = i % width;
      mask[row * mask_stride + column / 8] |= static_cast<std::uint8_t>(0x80u >> (column % 8));
    }
  }
  HICON icon = CreateIcon(nullptr, static_cast<int>(width), static_cast<int>(height), 1, 32,
                          mask.data(), colour.data());
  if (!icon) return make_error(os_error_text(GetLastError()));
  return UniqueIcon(icon);
}

}  // namespace orvanta::windows_backend
