// The window manager's icon property: width, height, then 0xAARRGGBB per pixel, straight alpha,
// rows top first, one pixel per `unsigned long` as Xlib takes format-32 data.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/engine/chromium/net_wm_icon.h"

namespace orvanta::linux_backend {
namespace {

TEST(NetWmIcon, PixelsBecomeArgbCardinalsAfterTheSize) {
  struct PixelCase {
    std::vector<std::uint8_t> rgba;
    unsigned long expected;
  };
  const std::vector<PixelCase> cases = {
      {{0x11, 0x22, 0x33, 0x44}, 0x44112233UL},
      {{0xFF, 0x00, 0x00, 0xFF}, 0xFFFF0000UL},  // opaque red
      {{0x00, 0x00, 0xFF, 0x00}, 0x000000FFUL},  // transparent blue keeps its colour: not
                                                 // premultiplied
      {{0x80, 0x40, 0x20, 0x80}, 0x80804020UL},  // half alpha, colour as it is
      {{0xFF, 0xFF, 0xFF, 0xFF}, 0xFFFFFFFFUL},  // the high bits of a 64-bit long stay clear
  };
  for (const auto& c : cases) {
    const auto cardinals = net_wm_icon_cardinals(WindowIcon{c.rgba, 1, 1});
    ASSERT_TRUE(cardinals) << cardinals.error();
    EXPECT_EQ(*cardinals, (std::vector<unsigned long>{1, 1, c.expected}));
  }
}

TEST(NetWmIcon, RowsRunTopFirstLeftToRight) {
  // 2 x 2: top-left red, top-right green, bottom-left blue, bottom-right clear.
  const std::vector<std::uint8_t> rgba = {0xFF, 0, 0,    0xFF, 0, 0xFF, 0, 0xFF,
                                          0,    0, 0xFF, 0xFF, 0, 0,    0, 0};
  const auto cardinals = net_wm_icon_cardinals(WindowIcon{rgba, 2, 2});
  ASSERT_TRUE(cardinals) << cardinals.error();
  EXPECT_EQ(*cardinals,
            (std::vector<unsigned long>{2, 2, 0xFFFF0000UL, 0xFF00FF00UL, 0xFF0000FFUL, 0}));
}

TEST(NetWmIcon, TheDefaultIconFillsItsProperty) {
  const WindowIcon icon = compiled_default_window_icon();
  const auto cardinals = net_wm_icon_cardinals(icon);
  ASSERT_TRUE(cardinals) << cardinals.error();
  ASSERT_EQ(cardinals->size(), 2u + 256u * 256u);
  EXPECT_EQ((*cardinals)[0], 256u);
  EXPECT_EQ((*cardinals)[1], 256u);
}

TEST(NetWmIcon, PixelsThatDoNotFillTheSizeAreRefused) {
  const std::vector<std::uint8_t> rgba(2 * 2 * 4);
  struct SizeCase {
    std::size_t bytes;
    std::uint32_t width;
    std::uint32_t height;
  };
  for (const auto& c :
       std::vector<SizeCase>{{16, 2, 3}, {15, 2, 2}, {16, 0, 4}, {0, 0, 0}, {16, 0x80000000u, 2}}) {
    const auto cardinals =
        net_wm_icon_cardinals(WindowIcon{std::span(rgba.data(), c.bytes), c.width, c.height});
    EXPECT_FALSE(cardinals) << c.width << " x " << c.height << " from " << c.bytes << " bytes";
  }
}

}  // namespace
}  // namespace orvanta::linux_backend
