// Real windows built from definitions, read back through what Win32 reports about them. Runs
// under Wine on an X display of its own (see run_with_display.sh).

#include <gtest/gtest.h>

#include <windows.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/windows/dpi_scale.h"
#include "platform/windows/native_window.h"
#include "platform/windows/taskbar_button.h"

namespace orvanta::windows_backend {
namespace {

class NativeWindowTest : public testing::Test {
 protected:
  static void SetUpTestSuite() { use_per_monitor_dpi_awareness(); }

  std::unique_ptr<NativeWindow> make(const WindowDefinition& definition,
                                     const std::optional<WindowIcon>& icon = std::nullopt) {
    auto window = NativeWindow::create(definition, icon);
    EXPECT_TRUE(window) << (window ? "" : window.error());
    if (!window) return nullptr;
    drain_messages();
    return std::move(*window);
  }

  static void drain_messages() {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
  }

  // Logical pixels on the window's monitor.
  static int physical(HWND window, double logical) {
    return static_cast<int>(std::lround(logical * window_dpi(window) / 96.0));
  }

  static SIZE client_size(HWND window) {
    RECT rect{};
    GetClientRect(window, &rect);
    return SIZE{rect.right, rect.bottom};
  }

  static RECT window_rect(HWND window) {
    RECT rect{};
    GetWindowRect(window, &rect);
    return rect;
  }

  static MONITORINFO monitor_of(HWND window) {
    MONITORINFO info{};
    info.cbSize = sizeof info;
    GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &info);
    return info;
  }

  static DWORD style(HWND window) { return static_cast<DWORD>(GetWindowLongPtrW(window, GWL_STYLE)); }
  static DWORD ex_style(HWND window) {
    return static_cast<DWORD>(GetWindowLongPtrW(window, GWL_EXSTYLE));
  }
};

// Wine exports its version from ntdll; Windows does not.
bool running_under_wine() {
  return GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr;
}

std::vector<std::uint8_t> opaque_icon_pixels(std::uint32_t side) {
  std::vector<std::uint8_t> rgba(std::size_t{side} * side * 4, 0xFF);
  for (std::size_t i = 0; i < rgba.size(); i += 4) rgba[i + 1] = static_cast<std::uint8_t>(i);
  return rgba;
}

TEST_F(NativeWindowTest, TheMainWindowGetsItsClientSizeTitleIconAndFramedStyles) {
  WindowDefinition definition;
  definition.width = 1280;
  definition.height = 720;
  definition.title = "Orvanta \xE2\x80\x94 \xE2\x9C\x93 \xE6\x97\xA5\xE6\x9C\xAC";  // em dash, check, 日本
  const auto pixels = opaque_icon_pixels(48);
  const auto window = make(definition, WindowIcon{pixels, 48, 48});
  ASSERT_TRUE(window);
  const HWND handle = window->handle();

  const SIZE client = client_size(handle);
  EXPECT_EQ(client.cx, physical(handle, 1280));
  EXPECT_EQ(client.cy, physical(handle, 720));

  wchar_t title[64] = {};
  EXPECT_EQ(GetWindowTextW(handle, title, 64), 14);
  EXPECT_STREQ(title, L"Orvanta \u2014 \u2713 \u65E5\u672C");

  wchar_t class_name[64] = {};
  GetClassNameW(handle, class_name, 64);
  EXPECT_STREQ(class_name, L"OrvantaWindow");

  for (const WPARAM which : {ICON_BIG, ICON_SMALL}) {
    const auto icon = reinterpret_cast<HICON>(SendMessageW(handle, WM_GETICON, which, 0));
    ASSERT_TRUE(icon) << which;
    ICONINFO info{};
    ASSERT_TRUE(GetIconInfo(icon, &info));
    BITMAP colour{};
    GetObjectW(info.hbmColor, sizeof colour, &colour);
    EXPECT_EQ(colour.bmWidth, 48);
    EXPECT_EQ(colour.bmBitsPixel, 32);
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
  }

  const DWORD framed = WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
  EXPECT_EQ(style(handle) & framed, framed);
  EXPECT_EQ(style(handle) & WS_POPUP, 0u);
  EXPECT_TRUE(IsWindowVisible(handle));
  EXPECT_FALSE(IsZoomed(handle));
  EXPECT_EQ(GetForegroundWindow(), handle);
}

TEST_F(NativeWindowTest, SizeLimitsBoundTheClientAreaAndTheTrackingSize) {
  WindowDefinition definition;
  definition.width = 1200;  // beyond the maximum: the window starts at the maximum
  definition.height = 500;
  definition.min_width = 400;
  definition.min_height = 300;
  definition.max_width = 1000;
  definition.max_height = 700;
  const auto window = make(definition);
  ASSERT_TRUE(window);
  const HWND handle = window->handle();
  EXPECT_EQ(client_size(handle).cx, physical(handle, 1000));
  EXPECT_EQ(client_size(handle).cy, physical(handle, 500));

  const RECT outer = window_rect(handle);
  const int frame_width = (outer.right - outer.left) - client_size(handle).cx;
  const int frame_height = (outer.bottom - outer.top) - client_size(handle).cy;
  MINMAXINFO info{};
  info.ptMinTrackSize = POINT{-1, -1};
  info.ptMaxTrackSize = POINT{-1, -1};
  SendMessageW(handle, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
  EXPECT_EQ(info.ptMinTrackSize.x, physical(handle, 400) + frame_width);
  EXPECT_EQ(info.ptMinTrackSize.y, physical(handle, 300) + frame_height);
  EXPECT_EQ(info.ptMaxTrackSize.x, physical(handle, 1000) + frame_width);
  EXPECT_EQ(info.ptMaxTrackSize.y, physical(handle, 700) + frame_height);

  // Resizing goes through the same limits.
  SetWindowPos(handle, nullptr, 0, 0, 3000, 3000, SWP_NOMOVE | SWP_NOZORDER);
  EXPECT_EQ(client_size(handle).cx, physical(handle, 1000));
  EXPECT_EQ(client_size(handle).cy, physical(handle, 700));
  SetWindowPos(handle, nullptr, 0, 0, 10, 10, SWP_NOMOVE | SWP_NOZORDER);
  EXPECT_EQ(client_size(handle).cx, physical(handle, 400));
  EXPECT_EQ(client_size(handle).cy, physical(handle, 300));
}

TEST_F(NativeWindowTest, APositionPlacesTheOuterCornerAndCentreUsesTheWorkArea) {
  WindowDefinition placed;
  placed.x = 50;
  placed.y = 60;
  placed.width = 300;
  placed.height = 200;
  placed.center = true;  // a position wins over centring
  const auto at_position = make(placed);
  ASSERT_TRUE(at_position);
  const RECT corner = window_rect(at_position->handle());
  EXPECT_EQ(corner.left, physical(at_position->handle(), 50));
  EXPECT_EQ(corner.top, physical(at_position->handle(), 60));

  WindowDefinition centred;
  centred.width = 300;
  centred.height = 200;
  centred.center = true;
  centred.x = 50;  // without y the position is not used
  const auto in_middle = make(centred);
  ASSERT_TRUE(in_middle);
  const RECT rect = window_rect(in_middle->handle());
  const RECT work = monitor_of(in_middle->handle()).rcWork;
  EXPECT_NEAR(rect.left - work.left, work.right - rect.right, 1);
  EXPECT_NEAR(rect.top - work.top, work.bottom - rect.bottom, 1);
}

TEST_F(NativeWindowTest, PreventOverflowKeepsTheWindowInsideTheWorkAreaLessTheMargin) {
  WindowDefinition definition;
  definition.x = -200;
  definition.y = -100;
  definition.width = 300;
  definition.height = 200;
  definition.prevent_overflow = OverflowMargin{10, 20};
  const auto window = make(definition);
  ASSERT_TRUE(window);
  const RECT rect = window_rect(window->handle());
  const RECT work = monitor_of(window->handle()).rcWork;
  EXPECT_EQ(rect.left, work.left + 10);
  EXPECT_EQ(rect.top, work.top + 20);
  EXPECT_EQ(client_size(window->handle()).cx, physical(window->handle(), 300));
}

TEST_F(NativeWindowTest, DisabledButtonsAndAFixedSizeShowInTheStylesAndTheWindowMenu) {
  WindowDefinition definition;
  definition.resizable = false;
  definition.maximizable = false;
  definition.closable = false;
  const auto window = make(definition);
  ASSERT_TRUE(window);
  const HWND handle = window->handle();
  EXPECT_EQ(style(handle) & (WS_THICKFRAME | WS_MAXIMIZEBOX), 0u);
  EXPECT_EQ(style(handle) & WS_MINIMIZEBOX, static_cast<DWORD>(WS_MINIMIZEBOX));
  const UINT close = GetMenuState(GetSystemMenu(handle, FALSE), SC_CLOSE, MF_BYCOMMAND);
  ASSERT_NE(close, static_cast<UINT>(-1));
  EXPECT_TRUE(close & MF_GRAYED);
}

TEST_F(NativeWindowTest, HiddenMaximizedAndLevelAreAsDefined) {
  WindowDefinition hidden;
  hidden.visible = false;
  const auto hidden_window = make(hidden);
  ASSERT_TRUE(hidden_window);
  EXPECT_FALSE(IsWindowVisible(hidden_window->handle()));

  WindowDefinition maximized;
  maximized.maximized = true;
  maximized.always_on_top = true;
  const auto maximized_window = make(maximized);
  ASSERT_TRUE(maximized_window);
  EXPECT_TRUE(IsWindowVisible(maximized_window->handle()));
  EXPECT_TRUE(IsZoomed(maximized_window->handle()));
  EXPECT_TRUE(ex_style(maximized_window->handle()) & WS_EX_TOPMOST);
}

TEST_F(NativeWindowTest, WithoutDecorationsTheClientIsTheWholeWindowAndFullscreenCoversTheMonitor) {
  WindowDefinition bare;
  bare.decorations = false;
  bare.width = 320;
  bare.height = 240;
  const auto bare_window = make(bare);
  ASSERT_TRUE(bare_window);
  const RECT outer = window_rect(bare_window->handle());
  EXPECT_EQ(outer.right - outer.left, physical(bare_window->handle(), 320));
  EXPECT_EQ(outer.bottom - outer.top, physical(bare_window->handle(), 240));
  EXPECT_EQ(style(bare_window->handle()) & WS_CAPTION, 0u);

  WindowDefinition full;
  full.fullscreen = true;
  const auto full_window = make(full);
  ASSERT_TRUE(full_window);
  const RECT screen = monitor_of(full_window->handle()).rcMonitor;
  const RECT covered = window_rect(full_window->handle());
  EXPECT_EQ(covered.left, screen.left);
  EXPECT_EQ(covered.top, screen.top);
  EXPECT_EQ(covered.right, screen.right);
  EXPECT_EQ(covered.bottom, screen.bottom);
}

TEST_F(NativeWindowTest, ContentProtectionAndTheTaskbarButton) {
  WindowDefinition definition;
  definition.content_protected = true;
  definition.skip_taskbar = true;
  const auto window = make(definition);
  ASSERT_TRUE(window);
  DWORD affinity = 0;
  ASSERT_TRUE(GetWindowDisplayAffinity(window->handle(), &affinity));
  if (running_under_wine()) {
    EXPECT_EQ(affinity, static_cast<DWORD>(WDA_NONE));  // Wine accepts the affinity and keeps none
  } else {
    EXPECT_TRUE(affinity == WDA_EXCLUDEFROMCAPTURE || affinity == WDA_MONITOR) << affinity;
  }
  const auto removed = remove_taskbar_button(window->handle());
  EXPECT_TRUE(removed) << removed.error();
}

TEST_F(NativeWindowTest, TheBackgroundColourFillsTheClientArea) {
  WindowDefinition definition;
  definition.width = 200;
  definition.height = 100;
  definition.background_color = Color{0x20, 0x80, 0xC0, 0xFF};
  const auto window = make(definition);
  ASSERT_TRUE(window);
  RedrawWindow(window->handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
  HDC client = GetDC(window->handle());
  const COLORREF pixel = GetPixel(client, 10, 10);
  ReleaseDC(window->handle(), client);
  EXPECT_EQ(pixel, RGB(0x20, 0x80, 0xC0)) << std::hex << pixel;
}

TEST_F(NativeWindowTest, AClassNameOfItsOwnIsUsedAndOneTakenByAnotherClassIsRefused) {
  WindowDefinition definition;
  definition.window_classname = "OrvantaTestWindow";
  const auto first = make(definition);
  const auto second = make(definition);  // the class is registered once
  ASSERT_TRUE(first && second);
  wchar_t class_name[64] = {};
  GetClassNameW(second->handle(), class_name, 64);
  EXPECT_STREQ(class_name, L"OrvantaTestWindow");

  definition.window_classname = "Button";
  const auto refused = NativeWindow::create(definition, std::nullopt);
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error(), "the window class name \"Button\" is taken by another window class");
}

TEST_F(NativeWindowTest, TheWindowGoesWithItsOwner) {
  auto window = make(WindowDefinition{});
  ASSERT_TRUE(window);
  const HWND handle = window->handle();
  window.reset();
  EXPECT_FALSE(IsWindow(handle));

  // A window destroyed from outside leaves an owner that knows it is gone.
  auto closed = make(WindowDefinition{});
  ASSERT_TRUE(closed);
  DestroyWindow(closed->handle());
  EXPECT_EQ(closed->handle(), nullptr);
}

}  // namespace
}  // namespace orvanta::windows_backend
