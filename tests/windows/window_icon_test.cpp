/*
 * Checks that raw RGBA pixels become a real Win32 icon and that mismatched sizes are refused with
 * a message. A generated image goes through create_window_icon, the colour bitmap is read back out
 * of the icon through GDI, and sample pixels are compared. The source is RGBA and the bitmap is
 * BGRA, so red and blue swap places in the comparison.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdint>
#include <vector>

#include "platform/engine/webview2/window_icon.h"

namespace orvanta::windows_backend {
namespace {

constexpr std::uint32_t kSide = 256;

// A default icon's shape: a gradient with a fully transparent border and a half-transparent band.
std::vector<std::uint8_t> generated_icon() {
  std::vector<std::uint8_t> rgba(kSide * kSide * 4);
  for (std::uint32_t y = 0; y < kSide; ++y) {
    for (std::uint32_t x = 0; x < kSide; ++x) {
      std::uint8_t* pixel = &rgba[(y * kSide + x) * 4];
      pixel[0] = static_cast<std::uint8_t>(x);
      pixel[1] = static_cast<std::uint8_t>(y);
      pixel[2] = 0x40;
      // The border is 8 pixels wide, so 8 and 247 are the first and last visible coordinates on
      // both axes.
      const bool border = x < 8 || y < 8 || x >= kSide - 8 || y >= kSide - 8;
      pixel[3] = border ? 0 : (y < 64 ? 0x80 : 0xFF);
    }
  }
  return rgba;
}

struct BitmapDelete {
  void operator()(HBITMAP bitmap) const { DeleteObject(bitmap); }
};
using UniqueBitmap = std::unique_ptr<std::remove_pointer_t<HBITMAP>, BitmapDelete>;

// The icon's colour bitmap as 32-bit BGRA rows, top row first.
std::vector<std::uint8_t> colour_bits(HBITMAP bitmap) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = kSide;
  // A negative height asks GDI for top-down rows. With a positive one the rows would arrive bottom
  // first and the same offset would name a different pixel in the two buffers.
  info.bmiHeader.biHeight = -static_cast<LONG>(kSide);
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  std::vector<std::uint8_t> bits(kSide * kSide * 4);
  HDC screen = GetDC(nullptr);
  const int rows = GetDIBits(screen, bitmap, 0, kSide, bits.data(), &info, DIB_RGB_COLORS);
  ReleaseDC(nullptr, screen);
  EXPECT_EQ(rows, static_cast<int>(kSide));
  return bits;
}

TEST(WindowIcon, TheDefaultIconBecomesA32BitIconWithItsPixelsAndAlpha) {
  const auto rgba = generated_icon();
  auto icon = create_window_icon(rgba, kSide, kSide);
  ASSERT_TRUE(icon) << icon.error();

  ICONINFO info{};
  ASSERT_TRUE(GetIconInfo(icon->get(), &info));
  // GetIconInfo creates both bitmaps for the caller to delete, so they get owners before an
  // assertion can leave the test early.
  const UniqueBitmap colour(info.hbmColor), mask(info.hbmMask);
  EXPECT_TRUE(info.fIcon);
  ASSERT_TRUE(colour);
  BITMAP shape{};
  ASSERT_EQ(GetObjectW(colour.get(), sizeof shape, &shape), static_cast<int>(sizeof shape));
  EXPECT_EQ(shape.bmWidth, static_cast<LONG>(kSide));
  EXPECT_EQ(shape.bmHeight, static_cast<LONG>(kSide));
  EXPECT_EQ(shape.bmBitsPixel, 32);

  const auto bits = colour_bits(colour.get());
  // The points cover opaque pixels, the half-transparent band and both inner corners of the
  // border. At (200, 30) alpha is 0x80 and red must still be 200; premultiplied colour would give
  // about 100.
  for (const auto& [x, y] : {std::pair{100u, 100u}, std::pair{8u, 8u}, std::pair{200u, 30u},
                            std::pair{247u, 247u}}) {
    const std::uint8_t* want = &rgba[(y * kSide + x) * 4];
    const std::uint8_t* got = &bits[(y * kSide + x) * 4];
    EXPECT_EQ(got[2], want[0]) << x << "," << y;  // red
    EXPECT_EQ(got[1], want[1]) << x << "," << y;  // green
    EXPECT_EQ(got[0], want[2]) << x << "," << y;  // blue
    EXPECT_EQ(got[3], want[3]) << x << "," << y;  // alpha, straight
  }
  EXPECT_EQ(bits[3], 0);  // the transparent corner
}

TEST(WindowIcon, PixelsThatDoNotFillTheSizeAreRefused) {
  const auto rgba = generated_icon();
  struct Case {
    std::size_t bytes;
    std::uint32_t width, height;
  };
  // The rows are one byte short, one row of pixels too many, an empty image and a zero width. The
  // empty one is refused even though 0 bytes equals 0 * 0 * 4.
  for (const Case& c : {Case{rgba.size() - 1, kSide, kSide}, Case{rgba.size(), kSide, kSide - 1},
                        Case{0, 0, 0}, Case{rgba.size(), 0, kSide}}) {
    auto icon = create_window_icon(std::span(rgba.data(), c.bytes), c.width, c.height);
    ASSERT_FALSE(icon);
    EXPECT_EQ(icon.error(), "icon pixels do not match " + std::to_string(c.width) + " x " +
                                std::to_string(c.height) + " RGBA");
  }
}

}  // namespace
}  // namespace orvanta::windows_backend
