/*
 * Turns an icon image into a bitmap that a menu can draw. menu_icon_pixels scales the image by
 * averaging and changes it from straight RGBA to premultiplied BGRA; create_menu_icon_bitmap
 * checks the sizes, makes a DIB section and copies those pixels into it.
 */
#include "platform/engine/webview2/menu_icon_bitmap.h"

#include <algorithm>
#include <cstring>

#include "platform/os/win32/system_error_text.h"

namespace orvanta::windows_backend {

std::vector<std::uint8_t> menu_icon_pixels(const Image& image, int side) {
  const auto size = static_cast<std::size_t>(side);
  // Zeros are fully transparent pixels, returned as they are when the image is empty or its buffer
  // does not fit its size. `side` must not be negative: it would turn into a huge size_t.
  std::vector<std::uint8_t> out(size * size * 4, 0);
  const std::size_t width = image.width();
  const std::size_t height = image.height();
  if (width == 0 || height == 0 || image.rgba().size() != width * height * 4) return out;
  const auto rgba = image.rgba();
  for (std::size_t y = 0; y < size; ++y) {
    // The source rows and columns that the target pixel covers, at least one of each.
    const std::size_t top = y * height / size;
    // From 32 rows to 16, y = 3 covers rows 6 and 7. From 8 rows to 16, y = 2 gives 1 for both
    // bounds, and the maximum raises the lower one to 2 so that one row is read. The bound never
    // passes `height`.
    const std::size_t bottom = std::max(top + 1, (y + 1) * height / size);
    for (std::size_t x = 0; x < size; ++x) {
      const std::size_t left = x * width / size;
      const std::size_t right = std::max(left + 1, (x + 1) * width / size);
      // Colours weighted by their alpha, so that transparent pixels lend no colour.
      std::uint64_t red = 0, green = 0, blue = 0, alpha = 0;
      for (std::size_t row = top; row < bottom; ++row) {
        for (std::size_t column = left; column < right; ++column) {
          const std::uint8_t* pixel = &rgba[(row * width + column) * 4];
          red += std::uint64_t{pixel[0]} * pixel[3];
          green += std::uint64_t{pixel[1]} * pixel[3];
          blue += std::uint64_t{pixel[2]} * pixel[3];
          alpha += pixel[3];
        }
      }
      const std::uint64_t count = (bottom - top) * (right - left);
      // Premultiplied: the weighted sums over the count of pixels and 255, rounded.
      const std::uint64_t divisor = count * 255;
      std::uint8_t* target = &out[(y * size + x) * 4];
      // One opaque red and one transparent pixel: red is 255 * 255 = 65025 and the divisor 510, so
      // (65025 + 255) / 510 = 128, and alpha is (255 + 1) / 2 = 128. The divisor does not depend
      // on alpha, so fully transparent blocks do not divide by zero.
      target[0] = static_cast<std::uint8_t>((blue + divisor / 2) / divisor);
      target[1] = static_cast<std::uint8_t>((green + divisor / 2) / divisor);
      target[2] = static_cast<std::uint8_t>((red + divisor / 2) / divisor);
      target[3] = static_cast<std::uint8_t>((alpha + count / 2) / count);
    }
  }
  return out;
}

Result<UniqueBitmap> create_menu_icon_bitmap(const Image& image, int side) {
  if (image.width() == 0 || image.height() == 0 || side <= 0) {
    return make_error("an icon item's image has no pixels");
  }
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = side;
  info.bmiHeader.biHeight = -side;  // top row first
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  // `bits` points into memory that belongs to the bitmap and goes away with it.
  UniqueBitmap bitmap(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
  if (!bitmap || !bits) return make_error("the icon item's bitmap could not be made: " + os_error_text(GetLastError()));
  const std::vector<std::uint8_t> pixels = menu_icon_pixels(image, side);
  // Rows of 32-bit pixels need no padding, so one copy fills the whole bitmap.
  std::memcpy(bits, pixels.data(), pixels.size());
  return bitmap;
}

}  // namespace orvanta::windows_backend
