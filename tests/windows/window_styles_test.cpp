/*
 * Checks, by table, how a window definition becomes Win32 style bits, a first show command and the
 * allowances reported back to queries. The rows start from a default definition, apply a small
 * change and state the full expected result, so a side effect on another field also fails. The
 * allowance table feeds the output of window_styles into window_allowances, which ties the two
 * functions together: changing how one encodes a setting can break the other.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/engine/webview2/window_styles.h"

namespace orvanta::windows_backend {
namespace {

// WS_THICKFRAME is left out because it depends on resizable, so the rows that expect a sizing
// border add it themselves.
constexpr DWORD kFramed = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
// WS_SYSMENU stays on without a caption, and the minimize and maximize bits are still added
// separately from kButtons.
constexpr DWORD kBorderless = WS_POPUP | WS_SYSMENU | WS_CLIPCHILDREN;
constexpr DWORD kButtons = WS_MINIMIZEBOX | WS_MAXIMIZEBOX;

// Rows that give only two values in expected leave close_enabled and keep_at_bottom to the
// defaults of WindowStyles.
struct StyleCase {
  std::string name;
  std::function<void(WindowDefinition&)> change;
  WindowStyles expected;
};

class WindowStylesTable : public testing::TestWithParam<StyleCase> {};

TEST_P(WindowStylesTable, MapsTheDefinitionToWin32Styles) {
  WindowDefinition definition;
  GetParam().change(definition);
  const WindowStyles styles = window_styles(definition);
  // The actual bits are streamed in hex, since style flags are hard to recognise in a decimal
  // failure message.
  EXPECT_EQ(styles.style, GetParam().expected.style) << std::hex << styles.style;
  EXPECT_EQ(styles.ex_style, GetParam().expected.ex_style) << std::hex << styles.ex_style;
  EXPECT_EQ(styles.close_enabled, GetParam().expected.close_enabled);
  EXPECT_EQ(styles.keep_at_bottom, GetParam().expected.keep_at_bottom);
}

// Some settings do not appear in the style bits. A window that is not closable keeps the default
// style and differs only in close_enabled, and one kept at the bottom differs only in
// keep_at_bottom. When both top and bottom are asked for, WS_EX_TOPMOST is set and keep_at_bottom
// stays at its default. The row name becomes part of the test name, so it must be unique and use
// only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Definitions, WindowStylesTable,
    testing::Values(
        StyleCase{"Defaults", [](WindowDefinition&) {}, {kFramed | WS_THICKFRAME | kButtons, 0}},
        StyleCase{"NotResizable", [](WindowDefinition& d) { d.resizable = false; },
                  {kFramed | kButtons, 0}},
        StyleCase{"NotMinimizable", [](WindowDefinition& d) { d.minimizable = false; },
                  {kFramed | WS_THICKFRAME | WS_MAXIMIZEBOX, 0}},
        StyleCase{"NotMaximizable", [](WindowDefinition& d) { d.maximizable = false; },
                  {kFramed | WS_THICKFRAME | WS_MINIMIZEBOX, 0}},
        StyleCase{"NeitherMinimizableNorMaximizable",
                  [](WindowDefinition& d) { d.minimizable = d.maximizable = false; },
                  {kFramed | WS_THICKFRAME, 0}},
        StyleCase{"NotClosable", [](WindowDefinition& d) { d.closable = false; },
                  {kFramed | WS_THICKFRAME | kButtons, 0, false}},
        StyleCase{"NoDecorations", [](WindowDefinition& d) { d.decorations = false; },
                  {kBorderless | kButtons, 0}},
        StyleCase{"FullscreenDropsTheFrame", [](WindowDefinition& d) { d.fullscreen = true; },
                  {kBorderless | kButtons, 0}},
        StyleCase{"AlwaysOnTop", [](WindowDefinition& d) { d.always_on_top = true; },
                  {kFramed | WS_THICKFRAME | kButtons, WS_EX_TOPMOST}},
        StyleCase{"AlwaysOnBottom", [](WindowDefinition& d) { d.always_on_bottom = true; },
                  {kFramed | WS_THICKFRAME | kButtons, 0, true, true}},
        StyleCase{"OnTopWinsOverOnBottom",
                  [](WindowDefinition& d) { d.always_on_top = d.always_on_bottom = true; },
                  {kFramed | WS_THICKFRAME | kButtons, WS_EX_TOPMOST}},
        StyleCase{"NotFocusable", [](WindowDefinition& d) { d.focusable = false; },
                  {kFramed | WS_THICKFRAME | kButtons, WS_EX_NOACTIVATE}},
        StyleCase{"BorderlessFixedWithoutButtons",
                  [](WindowDefinition& d) {
                    // Turning resizable off changes nothing further here, as the borderless style
                    // has no WS_THICKFRAME to remove.
                    d.decorations = d.resizable = d.minimizable = d.maximizable = d.closable = false;
                  },
                  {kBorderless, 0, false}}),
    [](const testing::TestParamInfo<StyleCase>& row) { return row.param.name; });

struct ShowCase {
  std::string name;
  std::function<void(WindowDefinition&)> change;
  int expected;
};

class FirstShowTable : public testing::TestWithParam<ShowCase> {};

TEST_P(FirstShowTable, ShowsTheWindowAsTheDefinitionAsks) {
  WindowDefinition definition;
  GetParam().change(definition);
  EXPECT_EQ(first_show_command(definition), GetParam().expected);
}

// The rows fix a precedence: hidden beats maximized, and fullscreen beats maximized, giving plain
// SW_SHOW. SW_SHOWNA shows the window without activating it, and either focus or focusable being
// false is enough to select it.
INSTANTIATE_TEST_SUITE_P(
    Definitions, FirstShowTable,
    testing::Values(
        ShowCase{"Defaults", [](WindowDefinition&) {}, SW_SHOW},
        ShowCase{"Hidden", [](WindowDefinition& d) { d.visible = false; }, SW_HIDE},
        ShowCase{"HiddenWinsOverMaximized",
                 [](WindowDefinition& d) { d.visible = false, d.maximized = true; }, SW_HIDE},
        ShowCase{"Maximized", [](WindowDefinition& d) { d.maximized = true; }, SW_SHOWMAXIMIZED},
        ShowCase{"FullscreenIsNotMaximized",
                 [](WindowDefinition& d) { d.fullscreen = d.maximized = true; }, SW_SHOW},
        ShowCase{"WithoutFocus", [](WindowDefinition& d) { d.focus = false; }, SW_SHOWNA},
        ShowCase{"NotFocusable", [](WindowDefinition& d) { d.focusable = false; }, SW_SHOWNA}),
    [](const testing::TestParamInfo<ShowCase>& row) { return row.param.name; });

// The expected values are positional booleans, so reordering the fields of WindowAllowances would
// silently change what the rows mean.
struct AllowanceCase {
  std::string name;
  std::function<void(WindowDefinition&)> change;
  WindowAllowances expected;
};

class AllowancesTable : public testing::TestWithParam<AllowanceCase> {};

// The window queries read the allowances back from the styles the definition gave the window.
TEST_P(AllowancesTable, ReadsBackWhatTheDefinitionAllows) {
  WindowDefinition definition;
  GetParam().change(definition);
  // The definition is passed beside the styles because the bits alone lose information. A
  // frameless window has no WS_THICKFRAME whether or not it is resizable, yet
  // FramelessKeepsResizable expects true and FramelessFixed expects false. Likewise a fullscreen
  // window has borderless bits but still reports itself as decorated unless the definition turned
  // decorations off.
  EXPECT_EQ(window_allowances(window_styles(definition), definition.fullscreen, definition), GetParam().expected);
}

// decorated, resizable, maximizable, minimizable, closable, always on top
INSTANTIATE_TEST_SUITE_P(
    Definitions, AllowancesTable,
    testing::Values(
        AllowanceCase{"Defaults", [](WindowDefinition&) {}, {true, true, true, true, true, false}},
        AllowanceCase{"Fixed", [](WindowDefinition& d) { d.resizable = false; }, {true, false, true, true, true, false}},
        AllowanceCase{"NotMaximizable", [](WindowDefinition& d) { d.maximizable = false; },
                      {true, true, false, true, true, false}},
        AllowanceCase{"NotMinimizable", [](WindowDefinition& d) { d.minimizable = false; },
                      {true, true, true, false, true, false}},
        AllowanceCase{"NotClosable", [](WindowDefinition& d) { d.closable = false; },
                      {true, true, true, true, false, false}},
        AllowanceCase{"AlwaysOnTop", [](WindowDefinition& d) { d.always_on_top = true; },
                      {true, true, true, true, true, true}},
        AllowanceCase{"FramelessKeepsResizable", [](WindowDefinition& d) { d.decorations = false; },
                      {false, true, true, true, true, false}},
        AllowanceCase{"FramelessFixed", [](WindowDefinition& d) { d.decorations = d.resizable = false; },
                      {false, false, true, true, true, false}},
        AllowanceCase{"FullscreenKeepsItsDecorations", [](WindowDefinition& d) { d.fullscreen = true; },
                      {true, true, true, true, true, false}},
        AllowanceCase{"FullscreenWithoutDecorations",
                      [](WindowDefinition& d) { d.fullscreen = true, d.decorations = false; },
                      {false, true, true, true, true, false}}),
    [](const testing::TestParamInfo<AllowanceCase>& row) { return row.param.name; });

}  // namespace
}  // namespace orvanta::windows_backend
