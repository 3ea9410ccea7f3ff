// The product's icon files as committed, and the default window icon compiled from them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "context/app_context.h"
#include "context/default_window_icon.h"
#include "icon_test_files.h"
#include "image/png_decoder.h"

namespace orvanta {
namespace {

using testing::icon_file;

// Each byte is widened to 32 unsigned bits before the shift, because a plain byte would become a
// signed int and a high first byte would reach its sign bit. The caller makes sure that four bytes
// follow.
std::uint32_t big_endian(const std::vector<std::uint8_t>& bytes, std::size_t at) {
  return std::uint32_t{bytes[at]} << 24 | std::uint32_t{bytes[at + 1]} << 16 |
         std::uint32_t{bytes[at + 2]} << 8 | bytes[at + 3];
}

// Goes from the last byte to the first, so the first ends up lowest: with width 2, the bytes 32
// and 0 give 0 and then 0 * 256 + 32 = 32.
std::uint32_t little_endian(const std::vector<std::uint8_t>& bytes, std::size_t at, int width) {
  std::uint32_t value = 0;
  for (int i = width - 1; i >= 0; --i) value = value << 8 | bytes[at + static_cast<std::size_t>(i)];
  return value;
}

struct Chunk {
  std::string type;
  std::uint32_t length;
};

// Starts after the 8-byte signature. A chunk has 12 bytes besides its data: length, type and
// checksum, four each. An IHDR with 13 data bytes at 8 therefore puts the next chunk at 8 + 12 +
// 13 = 33.
std::vector<Chunk> chunks_of(const std::vector<std::uint8_t>& png) {
  std::vector<Chunk> chunks;
  for (std::size_t at = 8; at + 12 <= png.size();) {
    const std::uint32_t length = big_endian(png, at);
    chunks.push_back({std::string(png.begin() + static_cast<long>(at) + 4,
                                  png.begin() + static_cast<long>(at) + 8),
                      length});
    at += 12 + std::size_t{length};
  }
  return chunks;
}

TEST(IconFiles, TheExecutablesIconPngHasItsExactLayout) {
  const auto png = icon_file("icon.png");
  ASSERT_EQ(png.size(), 66'309u);
  ASSERT_TRUE(has_png_signature(png));
  const auto chunks = chunks_of(png);
  // Must stop the test on a different count, since the checks below index up to chunk 5.
  ASSERT_EQ(chunks.size(), 6u);
  EXPECT_EQ(chunks[0].type, "IHDR");
  // A private ancillary chunk: lower-case first and second letters, reserved bit clear.
  EXPECT_TRUE(std::islower(chunks[1].type[0]) && std::islower(chunks[1].type[1]) &&
              std::isupper(chunks[1].type[2]))
      << chunks[1].type;
  EXPECT_EQ(chunks[1].length, 1u);
  for (int i = 2; i < 5; ++i) EXPECT_EQ(chunks[static_cast<std::size_t>(i)].type, "IDAT");
  EXPECT_EQ(chunks[5].type, "IEND");
  // 256 x 256, 8 bits, colour type 6 (RGBA), deflate, adaptive filtering, not interlaced.
  EXPECT_EQ(big_endian(png, 16), 256u);
  // The IHDR data begins at byte 16, after 8 bytes of signature, 4 of length and 4 of type. Width
  // fills 16 to 19, height 20 to 23, and the five single-byte fields 24 to 28.
  EXPECT_EQ(big_endian(png, 20), 256u);
  EXPECT_EQ((std::vector<std::uint8_t>(png.begin() + 24, png.begin() + 29)),
            (std::vector<std::uint8_t>{8, 6, 0, 0, 0}));
}

TEST(IconFiles, TheBundlePngsHaveTheirNamedSizes) {
  // The @2x file is named for 128 but holds twice that many pixels a side.
  for (const auto& [name, side] : {std::pair{"32x32.png", 32u}, std::pair{"128x128.png", 128u},
                                   std::pair{"128x128@2x.png", 256u}}) {
    auto image = decode_png(icon_file(name));
    ASSERT_TRUE(image) << name << ": " << image.error();
    EXPECT_EQ(image->width(), side) << name;
    EXPECT_EQ(image->height(), side) << name;
  }
}

TEST(IconFiles, TheIcoHoldsSixPngEntriesUpTo256) {
  const auto ico = icon_file("icon.ico");
  ASSERT_GE(ico.size(), 6u);
  EXPECT_EQ(little_endian(ico, 0, 2), 0u);
  EXPECT_EQ(little_endian(ico, 2, 2), 1u);
  ASSERT_EQ(little_endian(ico, 4, 2), 6u);
  const std::vector<std::uint32_t> sides = {16, 24, 32, 48, 64, 256};
  for (std::size_t i = 0; i < sides.size(); ++i) {
    // A 6-byte header comes first and each entry takes 16 bytes, so the third entry starts at 6 +
    // 2 * 16 = 38.
    const std::size_t entry = 6 + i * 16;
    // A side of 256 is written as 0.
    EXPECT_EQ(ico[entry], sides[i] % 256) << i;
    EXPECT_EQ(ico[entry + 1], sides[i] % 256) << i;
    EXPECT_EQ(little_endian(ico, entry + 4, 2), 1u) << "planes of entry " << i;
    EXPECT_EQ(little_endian(ico, entry + 6, 2), 32u) << "bits of entry " << i;
    const std::uint32_t size = little_endian(ico, entry + 8, 4);
    const std::uint32_t offset = little_endian(ico, entry + 12, 4);
    // Added in 64 bits, because a 32-bit sum could wrap around and pass. The slice taken next
    // relies on this check.
    ASSERT_LE(std::uint64_t{offset} + size, ico.size()) << i;
    auto image = decode_png(std::span(ico).subspan(offset, size));
    ASSERT_TRUE(image) << image.error();
    EXPECT_EQ(image->width(), sides[i]);
    EXPECT_EQ(image->height(), sides[i]);
  }
}

TEST(DefaultWindowIcon, IsTheExecutablesIconPngDecodedPixelForPixel) {
  auto decoded = decode_png(icon_file("icon.png"));
  ASSERT_TRUE(decoded) << decoded.error();
  const WindowIcon icon = compiled_default_window_icon();
  EXPECT_EQ(icon.width, 256u);
  EXPECT_EQ(icon.height, 256u);
  // Four bytes per pixel: 256 * 256 * 4 = 262144.
  ASSERT_EQ(icon.rgba.size(), 262'144u);
  EXPECT_TRUE(std::equal(icon.rgba.begin(), icon.rgba.end(), decoded->rgba().begin(),
                         decoded->rgba().end()));
}

TEST(DefaultWindowIcon, TheContextRefersToTheCompiledPixelsInPlace) {
  const AppContext context = build_app_context(shipped_shell_config("https://app.orvanta.io"));
  ASSERT_TRUE(context.default_window_icon);
  // Equal addresses show that the context points at the compiled pixels and holds no copy;
  // comparing contents could not tell the two apart.
  EXPECT_EQ(context.default_window_icon->rgba.data(), compiled_default_window_icon().rgba.data());
}

}  // namespace
}  // namespace orvanta
