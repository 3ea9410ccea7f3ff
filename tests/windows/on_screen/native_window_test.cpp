// Real windows built from definitions, read back through what Win32 reports about them. Runs
// under Wine on an X display of its own (see run_with_display.sh).

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/engine/webview2/dpi_scale.h"
#include "platform/os/win32/dpi_awareness.h"
#include "platform/engine/webview2/frame_effects.h"
#include "platform/engine/webview2/native_window.h"
#include "platform/engine/webview2/taskbar_button.h"

namespace orvanta::windows_backend {
namespace {

class NativeWindowTest : public testing::Test {
 protected:
  // Awareness has to be set before the first window exists. From then on Win32 reports sizes and
  // positions in physical pixels, which the comparisons below rely on.
  static void SetUpTestSuite() { use_per_monitor_dpi_awareness(); }

  // Returns null after recording a failure, so each test asserts the pointer before using it.
  // EXPECT is used because ASSERT cannot stand in a function that returns a value. Draining the
  // queue lets messages posted during creation arrive before the test reads or clears its records.
  std::unique_ptr<NativeWindow> make(const WindowDefinition& definition,
                                     const std::optional<WindowIcon>& icon = std::nullopt,
                                     NativeWindowEvents events = {}) {
    auto window = NativeWindow::create(definition, icon, std::move(events));
    EXPECT_TRUE(window) << (window ? "" : window.error());
    if (!window) return nullptr;
    drain_messages();
    return std::move(*window);
  }

  // Handles what is queued for this thread and returns once nothing is left, where a GetMessage
  // loop would wait for more.
  static void drain_messages() {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
  }

  // Logical pixels on the window's monitor.
  static int physical(HWND window, double logical) {
    // Rounds to the nearest pixel, halves away from zero: 50 logical pixels at 120 DPI are 62.5,
    // so 63. At 96 DPI the value stays as it is.
    return static_cast<int>(std::lround(logical * window_dpi(window) / 96.0));
  }

  // A client rectangle starts at 0, 0, so its right and bottom are the width and height.
  static SIZE client_size(HWND window) {
    RECT rect{};
    GetClientRect(window, &rect);
    return SIZE{rect.right, rect.bottom};
  }

  // Screen coordinates of the whole window, frame included.
  static RECT window_rect(HWND window) {
    RECT rect{};
    GetWindowRect(window, &rect);
    return rect;
  }

  // GetMonitorInfoW fails unless cbSize is set first. Asking for the nearest monitor gives an
  // answer even for a window that lies off every screen.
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

using Kind = platform::WindowEvent::Kind;

// What a window's events told, and how its close requests are answered.
struct Recorded {
  std::vector<platform::WindowEvent> events;
  int close_requests = 0;
  int destroyed = 0;
  // Read at each close request, so a test can change the answer while the window is open.
  bool keep_open = false;

  // The handlers hold a pointer to this object, so it must stay where it is and outlive the
  // window. The tests declare it before the window, which is then destroyed first.
  NativeWindowEvents handlers() {
    NativeWindowEvents handlers;
    handlers.on_event = [this](const platform::WindowEvent& event) { events.push_back(event); };
    handlers.on_close_requested = [this] {
      ++close_requests;
      return keep_open;
    };
    handlers.on_destroyed = [this] { ++destroyed; };
    return handlers;
  }

  // Copies the matching events in the order they arrived.
  std::vector<platform::WindowEvent> of_kind(Kind kind) const {
    std::vector<platform::WindowEvent> found;
    std::copy_if(events.begin(), events.end(), std::back_inserter(found),
                 [kind](const platform::WindowEvent& event) { return event.kind == kind; });
    return found;
  }
};

// Wine exports its version from ntdll; Windows does not.
bool running_under_wine() {
  return GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr;
}

// Red, blue and alpha stay 0xFF in each pixel while green steps by 4: 0, 4, 8 and so on. The cast
// wraps at 256, so pixel 64 starts at 0 again.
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
  // Counted in UTF-16 units without the terminator: 7 for the name, 3 spaces, the dash, the check
  // mark and 2 ideographs make 14.
  EXPECT_EQ(GetWindowTextW(handle, title, 64), 14);
  EXPECT_STREQ(title, L"Orvanta \u2014 \u2713 \u65E5\u672C");

  wchar_t class_name[64] = {};
  GetClassNameW(handle, class_name, 64);
  EXPECT_STREQ(class_name, L"OrvantaWindow");

  // Both icon slots must be filled, and each keeps the 48 pixels of the source instead of a size
  // scaled for the slot.
  for (const WPARAM which : {ICON_BIG, ICON_SMALL}) {
    const auto icon = reinterpret_cast<HICON>(SendMessageW(handle, WM_GETICON, which, 0));
    ASSERT_TRUE(icon) << which;
    ICONINFO info{};
    ASSERT_TRUE(GetIconInfo(icon, &info));
    BITMAP colour{};
    GetObjectW(info.hbmColor, sizeof colour, &colour);
    EXPECT_EQ(colour.bmWidth, 48);
    EXPECT_EQ(colour.bmBitsPixel, 32);
    // GetIconInfo makes new bitmaps that the caller must delete. The icon itself was only lent by
    // the window and is left alone.
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
  }

  const DWORD framed = WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
  // Compares against the full mask, because WS_CAPTION is itself two bits and a non-zero test
  // would pass with only some of the styles set.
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
  // The width of 1200 is cut to 1000, while the height of 500 lies between 300 and 700 and stays.
  EXPECT_EQ(client_size(handle).cx, physical(handle, 1000));
  EXPECT_EQ(client_size(handle).cy, physical(handle, 500));

  const RECT outer = window_rect(handle);
  // The definition limits the client area but Win32 tracks the outer size, so the frame's share
  // has to be added to each limit.
  const int frame_width = (outer.right - outer.left) - client_size(handle).cx;
  const int frame_height = (outer.bottom - outer.top) - client_size(handle).cy;
  MINMAXINFO info{};
  // -1 is a value no limit can have, so a field the window procedure leaves untouched fails the
  // comparison.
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
  // The other end of the range: 10 x 10 is raised to the minimum, just as 3000 x 3000 was cut to
  // the maximum.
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
  // The position is logical and belongs to the outer corner, frame included. At 144 DPI, 50 and 60
  // would become 75 and 90.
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
  // Centred means equal gaps on opposite sides of the work area, which leaves out the taskbar. An
  // odd remainder cannot be split evenly, 723 giving 361 and 362, hence the tolerance of 1.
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
  // The window starts beyond the top left corner and is pushed back to the nearest allowed place.
  // The margin is added in physical pixels, 10 across and 20 down.
  EXPECT_EQ(rect.left, work.left + 10);
  EXPECT_EQ(rect.top, work.top + 20);
  // A window that fits is only moved, not shrunk.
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
  // A fixed size takes away the sizing border, and the missing maximise permission its button;
  // minimising was not forbidden, so its button stays.
  EXPECT_EQ(style(handle) & (WS_THICKFRAME | WS_MAXIMIZEBOX), 0u);
  EXPECT_EQ(style(handle) & WS_MINIMIZEBOX, static_cast<DWORD>(WS_MINIMIZEBOX));
  // No window style stands for the close button alone. Its state is that of the Close entry in the
  // window menu, and FALSE asks for the window's current menu instead of resetting it.
  const UINT close = GetMenuState(GetSystemMenu(handle, FALSE), SC_CLOSE, MF_BYCOMMAND);
  // A missing entry answers -1, which has all bits set and would pass the MF_GRAYED test below, so
  // it is ruled out first.
  ASSERT_NE(close, static_cast<UINT>(-1));
  EXPECT_TRUE(close & MF_GRAYED);
}

TEST_F(NativeWindowTest, HiddenMaximizedLevelAndOwnerAreAsDefined) {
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

  // A window with a parent is owned by it.
  WindowDefinition child;
  child.label = "child";
  child.parent = "main";
  // Calls create directly because make takes no owner. The owner is the handle given here. The
  // owned window is declared last and so destroyed first, before Win32 would take it down along
  // with its owner.
  auto owned = NativeWindow::create(child, std::nullopt, {}, maximized_window->handle());
  ASSERT_TRUE(owned) << owned.error();
  EXPECT_EQ(GetWindow((*owned)->handle(), GW_OWNER), maximized_window->handle());
}

TEST_F(NativeWindowTest, WithoutDecorationsTheClientIsTheWholeWindowAndFullscreenCoversTheMonitor) {
  WindowDefinition bare;
  bare.decorations = false;
  bare.width = 320;
  bare.height = 240;
  const auto bare_window = make(bare);
  ASSERT_TRUE(bare_window);
  // With no frame around the client, the requested 320 x 240 is also the outer size.
  const RECT outer = window_rect(bare_window->handle());
  EXPECT_EQ(outer.right - outer.left, physical(bare_window->handle(), 320));
  EXPECT_EQ(outer.bottom - outer.top, physical(bare_window->handle(), 240));
  EXPECT_EQ(style(bare_window->handle()) & WS_CAPTION, 0u);

  WindowDefinition full;
  full.fullscreen = true;
  const auto full_window = make(full);
  ASSERT_TRUE(full_window);
  // Compared with rcMonitor, not rcWork: fullscreen also covers the space the taskbar keeps for
  // itself.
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
    // Systems without WDA_EXCLUDEFROMCAPTURE can still offer WDA_MONITOR, so either one counts as
    // protected.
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
  // Erases and paints before returning, so the pixel is not read from a client area still waiting
  // for its paint message. RDW_ERASE has an effect only together with RDW_INVALIDATE.
  RedrawWindow(window->handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
  HDC client = GetDC(window->handle());
  const COLORREF pixel = GetPixel(client, 10, 10);
  ReleaseDC(window->handle(), client);
  // A COLORREF keeps red in the lowest byte, so this colour would print as c08020 in a failure
  // message.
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

  // Button is a class Windows itself registers. A window made from it would run the system's
  // window procedure, so the name must be refused.
  definition.window_classname = "Button";
  const auto refused = NativeWindow::create(definition, std::nullopt);
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error(), "the window class name \"Button\" is taken by another window class");
}

TEST_F(NativeWindowTest, TheWindowGoesWithItsOwner) {
  auto window = make(WindowDefinition{});
  ASSERT_TRUE(window);
  const HWND handle = window->handle();
  // The handle was copied beforehand because the object can no longer be asked. Destroying the
  // object must destroy the window as well.
  window.reset();
  EXPECT_FALSE(IsWindow(handle));

  // A window destroyed from outside leaves an owner that knows it is gone.
  auto closed = make(WindowDefinition{});
  ASSERT_TRUE(closed);
  DestroyWindow(closed->handle());
  // The object has to drop its handle when the window goes, since the system may later give the
  // same value to another window.
  EXPECT_EQ(closed->handle(), nullptr);
}

TEST_F(NativeWindowTest, ResizesMovesAndFocusAreReportedInPhysicalPixelsAndTheReportAgrees) {
  Recorded recorded;
  WindowDefinition definition;
  definition.label = "events";
  definition.width = 400;
  definition.height = 300;
  const auto window = make(definition, std::nullopt, recorded.handlers());
  ASSERT_TRUE(window);
  const HWND handle = window->handle();
  // Drops whatever was reported while the window was created and shown, so the counts below cover
  // only the call that follows.
  recorded.events.clear();

  // One call both moves and resizes, and must give exactly one event of each kind.
  SetWindowPos(handle, nullptr, 100, 120, 640, 480, SWP_NOZORDER);
  drain_messages();
  const SIZE client = client_size(handle);
  const auto resized = recorded.of_kind(Kind::Resized);
  ASSERT_EQ(resized.size(), 1u);
  EXPECT_EQ(resized[0].label, "events");
  // The event carries the client size, which is smaller than the 640 x 480 set above by the frame,
  // while the move reports the outer corner.
  EXPECT_EQ(resized[0].width, static_cast<unsigned>(client.cx));
  EXPECT_EQ(resized[0].height, static_cast<unsigned>(client.cy));
  const auto moved = recorded.of_kind(Kind::Moved);
  ASSERT_EQ(moved.size(), 1u);
  EXPECT_EQ(moved[0].x, 100);
  EXPECT_EQ(moved[0].y, 120);

  const platform::WindowReport report = window->report();
  EXPECT_EQ(report.outer_position, (PhysicalPosition{100, 120}));
  EXPECT_EQ(report.outer_size, (PhysicalSize{640, 480}));
  EXPECT_EQ(report.inner_size, (PhysicalSize{client.cx, client.cy}));
  EXPECT_EQ(window->client_size(), (PixelSize{client.cx, client.cy}));
  POINT origin{0, 0};
  // Turns the client's own 0, 0 into screen coordinates, the independent measure for
  // inner_position.
  ClientToScreen(handle, &origin);
  EXPECT_EQ(report.inner_position, (PhysicalPosition{origin.x, origin.y}));

  // A minimised window keeps its client size for its page: neither the minimise nor the restore
  // is a resize, and the parked position is no move.
  recorded.events.clear();
  ShowWindow(handle, SW_MINIMIZE);
  drain_messages();
  const platform::WindowReport minimized = window->report();
  EXPECT_TRUE(minimized.minimized);
  // Win32 gives an empty client area for a minimised window, so the report has to answer with the
  // size kept from before.
  EXPECT_EQ(minimized.inner_size, report.inner_size);
  EXPECT_EQ(window->client_size(), (PixelSize{client.cx, client.cy}));
  ShowWindow(handle, SW_RESTORE);
  drain_messages();
  EXPECT_FALSE(window->report().minimized);
  EXPECT_TRUE(recorded.of_kind(Kind::Resized).empty());
  EXPECT_TRUE(recorded.of_kind(Kind::Moved).empty());

  // Another window taking the foreground blurs this one; taking it back focuses it.
  SetForegroundWindow(handle);
  drain_messages();
  recorded.events.clear();
  // A newly shown window takes the foreground, which is what blurs the first one.
  const auto other = make(WindowDefinition{});
  ASSERT_TRUE(other);
  EXPECT_FALSE(window->report().focused);
  SetForegroundWindow(handle);
  drain_messages();
  EXPECT_TRUE(window->report().focused);
  // Exactly two events in this order; an extra Moved or Resized would also fail here.
  ASSERT_EQ(recorded.events.size(), 2u);
  EXPECT_EQ(recorded.events[0].kind, Kind::Blurred);
  EXPECT_EQ(recorded.events[1].kind, Kind::Focused);
}

TEST_F(NativeWindowTest, ACloseRequestIsHeldWhenAnsweredTrueAndOtherwiseDestroysTheWindowOnce) {
  Recorded recorded;
  recorded.keep_open = true;
  auto window = make(WindowDefinition{}, std::nullopt, recorded.handlers());
  ASSERT_TRUE(window);
  const HWND handle = window->handle();
  // SendMessageW returns after the window procedure has finished, so the counter can be checked
  // without draining the queue.
  SendMessageW(handle, WM_CLOSE, 0, 0);
  EXPECT_EQ(recorded.close_requests, 1);
  EXPECT_TRUE(IsWindow(handle));
  EXPECT_EQ(recorded.destroyed, 0);

  // The close button's way: the window menu's Close asks with WM_CLOSE.
  recorded.keep_open = false;
  // The default handling of SC_CLOSE sends WM_CLOSE, so this arrives as the second close request.
  SendMessageW(handle, WM_SYSCOMMAND, SC_CLOSE, 0);
  drain_messages();
  EXPECT_EQ(recorded.close_requests, 2);
  EXPECT_FALSE(IsWindow(handle));
  EXPECT_EQ(recorded.destroyed, 1);
  EXPECT_EQ(window->handle(), nullptr);
  // The report can still be asked for after the window is gone, and then tells of nothing visible.
  EXPECT_FALSE(window->report().visible);
  window.reset();
  // Destroying the object after its window must not report the destruction a second time.
  EXPECT_EQ(recorded.destroyed, 1);

  // Without a close handler the window closes; its owner may let go of it when told it is gone.
  std::unique_ptr<NativeWindow> owned;
  int destroyed = 0;
  NativeWindowEvents letting_go;
  // This deletes the NativeWindow from inside its own callback, so the window code may touch
  // nothing of the object once on_destroyed has been called.
  letting_go.on_destroyed = [&] {
    ++destroyed;
    owned.reset();
  };
  owned = make(WindowDefinition{}, std::nullopt, letting_go);
  ASSERT_TRUE(owned);
  const HWND unheld = owned->handle();
  SendMessageW(unheld, WM_CLOSE, 0, 0);
  EXPECT_EQ(destroyed, 1);
  EXPECT_FALSE(owned);
  EXPECT_FALSE(IsWindow(unheld));

  // Or let go of it while asked: the window goes with the object, which reports nothing more.
  NativeWindowEvents closing_by_letting_go;
  // The object is already gone when the handler returns false. The answer would mean closing, but
  // the window must not be destroyed or reported again.
  closing_by_letting_go.on_close_requested = [&] {
    owned.reset();
    return false;
  };
  closing_by_letting_go.on_destroyed = [&] { ++destroyed; };
  owned = make(WindowDefinition{}, std::nullopt, closing_by_letting_go);
  ASSERT_TRUE(owned);
  const HWND dropped = owned->handle();
  SendMessageW(dropped, WM_CLOSE, 0, 0);
  EXPECT_FALSE(owned);
  EXPECT_FALSE(IsWindow(dropped));
  // Still 1 from the case before: on_destroyed does not run when the object itself takes the
  // window down.
  EXPECT_EQ(destroyed, 1);
}

TEST_F(NativeWindowTest, SetMaximizedMaximisesAndRestoresAndBothShowInTheReportAndTheEvents) {
  Recorded recorded;
  WindowDefinition definition;
  definition.width = 400;
  definition.height = 300;
  const auto window = make(definition, std::nullopt, recorded.handlers());
  ASSERT_TRUE(window);
  // The size that restoring must bring back exactly.
  const PixelSize before = window->client_size();
  recorded.events.clear();

  window->set_maximized(true);
  drain_messages();
  const platform::WindowReport maximized = window->report();
  EXPECT_TRUE(maximized.maximized);
  EXPECT_GT(maximized.inner_size.width, before.width);
  EXPECT_GT(maximized.inner_size.height, before.height);
  const auto grown = recorded.of_kind(Kind::Resized);
  // Maximising may report more than one size on the way, so only the last one has to agree with
  // the report.
  ASSERT_FALSE(grown.empty());
  EXPECT_EQ(grown.back().width, static_cast<unsigned>(maximized.inner_size.width));
  EXPECT_EQ(grown.back().height, static_cast<unsigned>(maximized.inner_size.height));

  recorded.events.clear();
  window->set_maximized(false);
  drain_messages();
  EXPECT_FALSE(window->report().maximized);
  EXPECT_EQ(window->client_size(), before);
  const auto restored = recorded.of_kind(Kind::Resized);
  ASSERT_FALSE(restored.empty());
  EXPECT_EQ(restored.back().width, static_cast<unsigned>(before.width));
  EXPECT_EQ(restored.back().height, static_cast<unsigned>(before.height));

  // Restoring a window that is not maximised leaves it as it is.
  recorded.events.clear();
  window->set_maximized(false);
  drain_messages();
  // No event of whatever kind may come, so the whole record is checked and not just the resizes.
  EXPECT_TRUE(recorded.events.empty());
  EXPECT_EQ(window->client_size(), before);
}

TEST_F(NativeWindowTest, TheReportTellsTheWindowsStateAllowancesThemeMonitorsAndCursor) {
  WindowDefinition definition;
  definition.title = "Report \xE2\x9C\x93";
  definition.x = 30;
  definition.y = 40;
  definition.resizable = false;
  definition.minimizable = false;
  definition.closable = false;
  definition.always_on_top = true;
  definition.theme = Theme::Dark;
  const auto window = make(definition);
  ASSERT_TRUE(window);
  const HWND handle = window->handle();
  // Puts the cursor at a known point right before the report, which gives its position in physical
  // screen pixels.
  SetCursorPos(150, 160);
  const platform::WindowReport report = window->report();
  EXPECT_FALSE(report.maximized);
  EXPECT_FALSE(report.minimized);
  EXPECT_FALSE(report.fullscreen);
  EXPECT_EQ(report.outer_position, (PhysicalPosition{physical(handle, 30), physical(handle, 40)}));
  EXPECT_EQ(report.inner_size, (PhysicalSize{client_size(handle).cx, client_size(handle).cy}));
  EXPECT_DOUBLE_EQ(report.scale_factor, window_dpi(handle) / 96.0);
  EXPECT_EQ(report.title, "Report \xE2\x9C\x93");
  EXPECT_TRUE(report.focused);
  EXPECT_TRUE(report.visible);
  EXPECT_TRUE(report.enabled);
  EXPECT_TRUE(report.decorated);
  EXPECT_FALSE(report.resizable);
  // Each permission is reported on its own: a window of fixed size still counts as maximizable
  // unless its definition says otherwise.
  EXPECT_TRUE(report.maximizable);
  EXPECT_FALSE(report.minimizable);
  EXPECT_FALSE(report.closable);
  EXPECT_TRUE(report.always_on_top);
  EXPECT_EQ(report.theme, Theme::Dark);

  // The monitors as Win32 counts them; Xvfb has one screen, the primary one.
  ASSERT_EQ(report.monitors.size(), static_cast<std::size_t>(GetSystemMetrics(SM_CMONITORS)));
  // Both are optional indexes into the monitor list, so they are checked before being dereferenced
  // below.
  ASSERT_TRUE(report.primary_monitor && report.current_monitor);
  const MonitorInfo& primary = report.monitors.at(*report.primary_monitor);
  // Win32 places the origin of the virtual screen at the primary monitor's top left corner.
  EXPECT_EQ(primary.position, (PhysicalPosition{0, 0}));
  EXPECT_EQ(primary.size, (PhysicalSize{GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)}));
  const RECT work = monitor_of(handle).rcWork;
  const MonitorInfo& current = report.monitors.at(*report.current_monitor);
  EXPECT_EQ(current.work_area_position, (PhysicalPosition{work.left, work.top}));
  EXPECT_EQ(current.work_area_size, (PhysicalSize{work.right - work.left, work.bottom - work.top}));
  EXPECT_TRUE(current.name && !current.name->empty());
  EXPECT_DOUBLE_EQ(current.scale_factor, report.scale_factor);
  EXPECT_EQ(report.cursor, (PhysicalPosition{150, 160}));

  // Without decorations and hidden, in the theme the definition gives.
  WindowDefinition bare;
  bare.decorations = false;
  bare.visible = false;
  bare.theme = Theme::Light;
  const auto bare_window = make(bare);
  ASSERT_TRUE(bare_window);
  const platform::WindowReport bare_report = bare_window->report();
  EXPECT_FALSE(bare_report.decorated);
  EXPECT_TRUE(bare_report.resizable);
  EXPECT_FALSE(bare_report.visible);
  EXPECT_FALSE(bare_report.focused);
  EXPECT_EQ(bare_report.theme, Theme::Light);
  // The window manager takes the title bar's colours and the frame for the shadow (Wine's takes
  // both and draws neither, so their look is not checked here).
  EXPECT_TRUE(use_dark_title_bar(handle, true));
  // Asked of the window without decorations, which has no frame of its own to cast a shadow.
  EXPECT_TRUE(extend_frame_for_shadow(bare_window->handle()));

  WindowDefinition full;
  full.fullscreen = true;
  const auto full_window = make(full);
  ASSERT_TRUE(full_window);
  const platform::WindowReport full_report = full_window->report();
  EXPECT_TRUE(full_report.fullscreen);
  // Fullscreen neither clears the decorated state nor counts as maximised, although the window
  // fills the monitor.
  EXPECT_TRUE(full_report.decorated);
  EXPECT_FALSE(full_report.maximized);
}

// The user's app theme, set for one test and put back as it was.
class AppThemeSetting {
 public:
  static constexpr const wchar_t* kKey = L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize";
  AppThemeSetting() {
    DWORD size = sizeof before_;
    // Only a DWORD is accepted. A missing value, or one of another type, counts as not having been
    // there.
    had_value_ = RegGetValueW(HKEY_CURRENT_USER, kKey, L"AppsUseLightTheme", RRF_RT_REG_DWORD, nullptr, &before_,
                              &size) == ERROR_SUCCESS;
  }
  ~AppThemeSetting() {
    if (had_value_) {
      set_light(before_ != 0);
    } else {
      // Puts back the absence of the value, which is not the same as writing the default.
      RegDeleteKeyValueW(HKEY_CURRENT_USER, kKey, L"AppsUseLightTheme");
    }
  }
  // A failed ASSERT leaves only this function, and the calling test goes on. Being a separate void
  // function also lets the destructor use it, where ASSERT itself cannot stand.
  static void set_light(bool light) {
    const DWORD value = light ? 1 : 0;
    ASSERT_EQ(RegSetKeyValueW(HKEY_CURRENT_USER, kKey, L"AppsUseLightTheme", REG_DWORD, &value, sizeof value),
              ERROR_SUCCESS);
  }

 private:
  DWORD before_ = 1;
  bool had_value_ = false;
};

TEST_F(NativeWindowTest, ScaleAndSystemThemeChangesAreReported) {
  // Declared first so that it is destroyed last: the user's setting comes back after both windows
  // are gone.
  AppThemeSetting setting;
  // Both windows must start from a known light system theme, or the switch to dark below might
  // change nothing.
  AppThemeSetting::set_light(true);
  Recorded follows;
  WindowDefinition following;
  following.label = "follows";
  const auto window = make(following, std::nullopt, follows.handlers());
  Recorded keeps;
  WindowDefinition themed;
  themed.label = "themed";
  themed.theme = Theme::Light;
  const auto themed_window = make(themed, std::nullopt, keeps.handlers());
  ASSERT_TRUE(window && themed_window);
  follows.events.clear();
  keeps.events.clear();

  // Xvfb gives Wine one DPI, so nothing moves the window to another; the test sends what Windows
  // sends when it does: the new DPI and the rectangle that keeps the logical size.
  RECT suggested{50, 60, 50 + 900, 60 + 700};
  // MAKEWPARAM carries the new DPI for both axes, and the lParam points to the suggested
  // rectangle, which only has to live until the call returns.
  SendMessageW(window->handle(), WM_DPICHANGED, MAKEWPARAM(144, 144), reinterpret_cast<LPARAM>(&suggested));
  const RECT now = window_rect(window->handle());
  // The window must take over the suggested rectangle as it stands, ending at 60 + 700 = 760.
  EXPECT_EQ(now.left, 50);
  EXPECT_EQ(now.bottom, 60 + 700);
  const auto scaled = follows.of_kind(Kind::ScaleChanged);
  ASSERT_EQ(scaled.size(), 1u);
  EXPECT_DOUBLE_EQ(scaled[0].scale_factor, 1.5);
  // The event carries the client size after the window has moved to the suggested rectangle, not
  // the size it had before.
  EXPECT_EQ(scaled[0].width, static_cast<unsigned>(client_size(window->handle()).cx));
  EXPECT_EQ(scaled[0].height, static_cast<unsigned>(client_size(window->handle()).cy));
  ASSERT_FALSE(follows.of_kind(Kind::Resized).empty());
  follows.events.clear();

  // Writing the registry tells no window about it, so the test sends the message Windows would
  // broadcast, to both windows alike.
  const auto theme_changed = [&] {
    for (const HWND handle : {window->handle(), themed_window->handle()}) {
      SendMessageW(handle, WM_SETTINGCHANGE, 0, reinterpret_cast<LPARAM>(L"ImmersiveColorSet"));
    }
  };
  AppThemeSetting::set_light(false);
  theme_changed();
  theme_changed();  // told twice, changed once
  ASSERT_EQ(follows.events.size(), 1u);
  EXPECT_EQ(follows.events[0].kind, Kind::ThemeChanged);
  EXPECT_TRUE(follows.events[0].dark);
  EXPECT_EQ(window->report().theme, Theme::Dark);
  // The themed window received the same messages but has a theme of its own, so it reports nothing
  // and stays light.
  EXPECT_TRUE(keeps.events.empty());
  EXPECT_EQ(themed_window->report().theme, Theme::Light);

  AppThemeSetting::set_light(true);
  theme_changed();
  // The record was not cleared after the first switch, so the change back to light is the second
  // entry.
  ASSERT_EQ(follows.events.size(), 2u);
  EXPECT_FALSE(follows.events[1].dark);
}

}  // namespace
}  // namespace orvanta::windows_backend
