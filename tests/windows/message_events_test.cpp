/*
 * Feeds hand-made message values to the functions that turn them into window events, without
 * creating a window. Resizes, moves and theme changes go through a ReportedState that carries what
 * was last reported from call to call, so a repeated value yields no event and the order of calls
 * within a test matters. Activation and scale changes take no such state and answer with an event
 * at once. The remaining tests cover how a theme is chosen and which setting change announces a
 * new one.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/engine/webview2/message_events.h"
#include "platform/engine/webview2/system_theme.h"

namespace orvanta::windows_backend {
namespace {

using Kind = platform::WindowEvent::Kind;

// One WM_SIZE after another, each with the resize it is expected to report, if any.
struct SizeStep {
  // The wParam of WM_SIZE. The client size is handed over separately, not unpacked from the
  // lParam.
  WPARAM kind;
  PixelSize client;
  std::optional<PixelSize> reported;
};

TEST(MessageEvents, ResizesReportChangedClientSizesAndAMinimiseReportsNothing) {
  const std::vector<SizeStep> steps = {
      {SIZE_RESTORED, {800, 600}, PixelSize{800, 600}},
      {SIZE_RESTORED, {800, 600}, std::nullopt},     // nothing changed
      {SIZE_MINIMIZED, {0, 0}, std::nullopt},        // the page keeps its size
      {SIZE_RESTORED, {800, 600}, std::nullopt},     // back as it was
      {SIZE_MAXIMIZED, {1920, 1040}, PixelSize{1920, 1040}},
      {SIZE_MAXSHOW, {1920, 1040}, std::nullopt},    // another window's news
      {SIZE_RESTORED, {100000, 3}, PixelSize{100000, 3}},  // wider than the message's 16 bits
  };
  // One state runs through all the steps. Step 3 reports nothing only because the 0 x 0 of the
  // minimise in step 2 was not stored as the last size.
  ReportedState state;
  for (std::size_t i = 0; i < steps.size(); ++i) {
    const auto event = resize_event(state, steps[i].kind, steps[i].client, "main");
    ASSERT_EQ(event.has_value(), steps[i].reported.has_value()) << "step " << i;
    if (!event) continue;
    EXPECT_EQ(event->kind, Kind::Resized);
    EXPECT_EQ(event->label, "main");
    EXPECT_EQ(event->width, static_cast<unsigned>(steps[i].reported->width)) << "step " << i;
    EXPECT_EQ(event->height, static_cast<unsigned>(steps[i].reported->height)) << "step " << i;
  }
}

TEST(MessageEvents, MovesReportTheOuterCornerExceptWhereAMinimisedWindowIsParked) {
  ReportedState state;
  const auto first = move_event(state, false, {-8, 20}, "main");
  ASSERT_TRUE(first);
  EXPECT_EQ(first->kind, Kind::Moved);
  EXPECT_EQ(first->x, -8);
  EXPECT_EQ(first->y, 20);
  EXPECT_FALSE(move_event(state, false, {-8, 20}, "main"));
  // Windows parks minimised windows at -32000, -32000. The position must be neither reported nor
  // stored, or the next call at -8, 20 would look like a move.
  EXPECT_FALSE(move_event(state, true, {-32000, -32000}, "main"));
  EXPECT_FALSE(move_event(state, false, {-8, 20}, "main"));  // restored where it was
  EXPECT_TRUE(move_event(state, false, {0, 0}, "main"));
}

TEST(MessageEvents, ActivationScaleAndTheme) {
  EXPECT_EQ(activation_event(MAKEWPARAM(WA_ACTIVE, 0), "a").kind, Kind::Focused);
  EXPECT_EQ(activation_event(MAKEWPARAM(WA_CLICKACTIVE, 0), "a").kind, Kind::Focused);
  // Only the low word tells the activation; the high word is the minimised flag. The whole value
  // here is 0x10000, so a test for non-zero would wrongly give Focused.
  EXPECT_EQ(activation_event(MAKEWPARAM(WA_INACTIVE, 1), "a").kind, Kind::Blurred);

  // 96 DPI is scale 1, so 144 / 96 = 1.5.
  const auto scaled = scale_event(MAKEWPARAM(144, 144), {1200, 900}, "main");
  EXPECT_EQ(scaled.kind, Kind::ScaleChanged);
  EXPECT_DOUBLE_EQ(scaled.scale_factor, 1.5);
  EXPECT_EQ(scaled.width, 1200u);
  EXPECT_EQ(scaled.height, 900u);
  // A DPI of 0 falls back to scale 1 instead of giving 0.
  EXPECT_DOUBLE_EQ(scale_event(0, {1, 1}, "main").scale_factor, 1.0);

  ReportedState state;
  state.system_dark = false;
  EXPECT_FALSE(theme_event(state, true, false, "main"));   // no change
  // The dark value refused here must not be stored, or the next call would find nothing changed.
  EXPECT_FALSE(theme_event(state, false, true, "main"));   // the window has a theme of its own
  const auto dark = theme_event(state, true, true, "main");
  ASSERT_TRUE(dark);
  EXPECT_EQ(dark->kind, Kind::ThemeChanged);
  EXPECT_TRUE(dark->dark);
  EXPECT_FALSE(theme_event(state, true, true, "main"));
}

TEST(SystemTheme, TheDefinitionsThemeWinsOverTheSystems) {
  EXPECT_EQ(window_theme(std::nullopt, false), Theme::Light);
  EXPECT_EQ(window_theme(std::nullopt, true), Theme::Dark);
  EXPECT_EQ(window_theme(Theme::Light, true), Theme::Light);
  EXPECT_EQ(window_theme(Theme::Dark, false), Theme::Dark);
}

TEST(SystemTheme, OnlyTheColourSetAreaIsAThemeChange) {
  EXPECT_TRUE(is_theme_setting_change(reinterpret_cast<LPARAM>(L"ImmersiveColorSet")));
  EXPECT_FALSE(is_theme_setting_change(reinterpret_cast<LPARAM>(L"Policy")));
  EXPECT_FALSE(is_theme_setting_change(reinterpret_cast<LPARAM>(L"immersivecolorset")));
  // A null lParam has to be recognised before it is read as a string.
  EXPECT_FALSE(is_theme_setting_change(0));  // a changed system parameter names no area
}

}  // namespace
}  // namespace orvanta::windows_backend
