/*
 * Checks the arithmetic that turns a window definition and a scale factor into physical pixel
 * sizes and positions, using plain numbers and no real window. Logical sizes are scaled, rounded
 * and held within limits, while rectangles are centred in a work area or pushed inside it less a
 * margin. Rectangles are written left, top, right, bottom in desktop coordinates, so an area left
 * of the origin has negative values.
 */
#include <gtest/gtest.h>

#include <limits>

#include "platform/engine/webview2/window_geometry.h"

namespace orvanta::windows_backend {
namespace {

TEST(WindowGeometry, TheClientSizeIsLogicalPixelsTimesTheScaleRounded) {
  WindowDefinition definition;
  definition.width = 1280;
  definition.height = 720;
  EXPECT_EQ(initial_client_size(definition, 1.0), (PixelSize{1280, 720}));
  EXPECT_EQ(initial_client_size(definition, 1.5), (PixelSize{1920, 1080}));
  // 333.3 * 1.25 is 416.625 and rounds to 417, while 0.2 * 1.25 is 0.25, which rounds to 0 and is
  // raised to 1.
  definition.width = 333.3;
  definition.height = 0.2;
  EXPECT_EQ(initial_client_size(definition, 1.25), (PixelSize{417, 1}));  // never empty
}

TEST(WindowGeometry, NumbersBeyondAnyScreenAreBoundedNotWrapped) {
  EXPECT_EQ(to_physical(1e300, 1.0), 1 << 24);
  EXPECT_EQ(to_physical(-1e300, 2.0), -(1 << 24));
  EXPECT_EQ(to_physical(std::numeric_limits<double>::quiet_NaN(), 1.0), 0);
  // Halves round away from zero: rounding them upwards would give -20 here.
  EXPECT_EQ(to_physical(-20.5, 1.0), -21);
  WindowDefinition definition;
  definition.width = -400;
  definition.height = std::numeric_limits<double>::infinity();
  EXPECT_EQ(initial_client_size(definition, 1.0), (PixelSize{1, 1 << 24}));
}

TEST(WindowGeometry, TheClientSizeKeepsToTheLimitsAndTheMinimumWins) {
  struct Case {
    double width, height;
    std::optional<double> min_width, min_height, max_width, max_height;
    PixelSize expected;  // at a scale of 1.5
  };
  // Limits are logical too, so they scale with the size: in the second row the minimum of 900
  // gives 1350. In the last row the minimum of 700 beats the maximum of 500, giving 700 * 1.5 =
  // 1050.
  for (const Case& c : {Case{800, 600, {}, {}, {}, {}, {1200, 900}},
                        Case{800, 600, 900, 700, {}, {}, {1350, 1050}},
                        Case{800, 600, {}, {}, 500, 400, {750, 600}},
                        Case{800, 600, 100, {}, 900, 500, {1200, 750}},
                        Case{800, 600, 700, {}, 500, {}, {1050, 900}}}) {
    WindowDefinition definition;
    definition.width = c.width;
    definition.height = c.height;
    definition.min_width = c.min_width;
    definition.min_height = c.min_height;
    definition.max_width = c.max_width;
    definition.max_height = c.max_height;
    EXPECT_EQ(initial_client_size(definition, 1.5), c.expected)
        << c.min_width.value_or(-1) << " " << c.max_width.value_or(-1);
  }
}

TEST(WindowGeometry, AbsentLimitsStayAbsent) {
  WindowDefinition definition;
  definition.min_height = 100;
  EXPECT_EQ(size_limits(definition, 2.0), (SizeLimits{std::nullopt, 200, std::nullopt, std::nullopt}));
}

TEST(WindowGeometry, CentringUsesTheWorkAreaOfAMonitorAnywhereOnTheDesktop) {
  EXPECT_EQ(centered_in({800, 600}, {0, 0, 1920, 1040}), (PixelRect{560, 220, 1360, 820}));
  // Half the spare space is added to the area's own origin: -1920 + (1920 - 800) / 2 = -1360
  // across, and 100 + (1080 - 600) / 2 = 340 down.
  EXPECT_EQ(centered_in({800, 600}, {-1920, 100, 0, 1180}), (PixelRect{-1360, 340, -560, 940}));
  // Larger than the area: the overhang is shared between both sides.
  EXPECT_EQ(centered_in({1000, 600}, {0, 0, 800, 600}), (PixelRect{-100, 0, 900, 600}));
}

TEST(WindowGeometry, PreventOverflowFalseIsNoneAndTrueIsAMarginOfZero) {
  WindowDefinition definition;
  EXPECT_EQ(overflow_margin(definition), std::nullopt);
  definition.prevent_overflow = false;
  EXPECT_EQ(overflow_margin(definition), std::nullopt);
  definition.prevent_overflow = true;
  EXPECT_EQ(overflow_margin(definition), (OverflowMargin{0, 0}));
  definition.prevent_overflow = OverflowMargin{20, 10};
  EXPECT_EQ(overflow_margin(definition), (OverflowMargin{20, 10}));
}

TEST(WindowGeometry, KeptInsideMovesThenShrinksTheWindowIntoTheAreaLessTheMargin) {
  const PixelRect area{0, 0, 1920, 1040};
  struct Case {
    PixelRect window;
    OverflowMargin margin;
    PixelRect expected;
  };
  // A window that fits keeps its size and only moves. With a margin of 20 the right edge stops at
  // 1900, so an 800 wide window starts at 1100. The oversized margin in the last row is cut back
  // until a 2 x 2 area remains around the centre.
  for (const Case& c : {
           Case{{100, 100, 900, 700}, {0, 0}, {100, 100, 900, 700}},       // already inside
           Case{{-50, -20, 750, 580}, {0, 0}, {0, 0, 800, 600}},           // off the top left
           Case{{1500, 800, 2300, 1400}, {0, 0}, {1120, 440, 1920, 1040}}, // off the bottom right
           Case{{1500, 800, 2300, 1400}, {20, 10}, {1100, 430, 1900, 1030}},
           Case{{-10, 0, 2990, 500}, {0, 0}, {0, 0, 1920, 500}},           // too wide: shrunk
           Case{{0, 0, 2000, 2000}, {100, 50}, {100, 50, 1820, 990}},
           Case{{0, 0, 800, 600}, {5000, 5000}, {959, 519, 961, 521}},     // margin beyond the area
       }) {
    EXPECT_EQ(kept_inside(c.window, area, c.margin), c.expected)
        << c.window.left << "," << c.window.top << " margin " << c.margin.width;
  }
  EXPECT_EQ(kept_inside({-10, 300, 790, 900}, {-1920, 0, 0, 1080}, {0, 0}),
            (PixelRect{-800, 300, 0, 900}));
}

}  // namespace
}  // namespace orvanta::windows_backend
