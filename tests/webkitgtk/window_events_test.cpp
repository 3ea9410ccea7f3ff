// A window's events and its close question as GTK and the window manager raise them, and the
// reports read back from GTK.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <gdk/gdkx.h>

#include <memory>
#include <vector>

#include "gtk_test_support.h"
#include "platform/engine/webkitgtk/window/shell_window.h"

namespace orvanta::webkit_backend {
namespace {

using namespace webkitgtk_test;
using namespace std::chrono_literals;
using Kind = platform::WindowEvent::Kind;

// What one window's handlers saw. They keep a reference to it, so declare it before the window:
// locals are destroyed in reverse order, and a handler may still be called while the window goes
// away.
struct Recorded {
  std::vector<platform::WindowEvent> events;
  int close_questions = 0;
  bool keep_open = false;
  bool destroyed = false;

  // Searches from the newest event back and returns null when there is none of that kind. The
  // pointer leads into `events`, and a later push_back may move its storage, so ask again after
  // each run of the loop.
  const platform::WindowEvent* last(Kind kind) const {
    for (auto event = events.rbegin(); event != events.rend(); ++event) {
      if (event->kind == kind) return &*event;
    }
    return nullptr;
  }
};

// Connects the three handlers to `recorded` before the window is shown, so that its first events
// are not missed.
std::unique_ptr<ShellWindow> open_window(Recorded& recorded, WindowDefinition definition = {}) {
  ShellWindowHandlers handlers;
  handlers.on_event = [&recorded](const platform::WindowEvent& event) { recorded.events.push_back(event); };
  handlers.on_close_requested = [&recorded] {
    ++recorded.close_questions;
    // True keeps the window open and false lets it close. The flag is read when the question
    // comes, so a test can change the answer between two requests.
    return recorded.keep_open;
  };
  handlers.on_destroyed = [&recorded] { recorded.destroyed = true; };
  auto window = ShellWindow::create(definition, nullptr, {}, std::move(handlers));
  window->show();
  return window;
}

bool managed(GtkWindow* window) { return mapped(window) && !cardinals(window, "_NET_FRAME_EXTENTS", "CARDINAL").empty(); }

// As a taskbar or a pager asks: the window manager then sends WM_DELETE_WINDOW to the window.
void close_through_window_manager(GtkWindow* window) {
  Display* display = gdk_x11_display_get_xdisplay(gdk_display_get_default());
  XEvent event{};
  event.xclient.type = ClientMessage;
  // This names the window to close, while the event itself goes to the root window. The
  // substructure masks on the send are what bring it to the window manager there.
  event.xclient.window = x_window(window);
  event.xclient.message_type = XInternAtom(display, "_NET_CLOSE_WINDOW", False);
  // The format sets the unit of the data: 32 means that the values are read from `data.l`.
  event.xclient.format = 32;
  event.xclient.data.l[0] = CurrentTime;
  event.xclient.data.l[1] = 2;  // from a pager
  XSendEvent(display, DefaultRootWindow(display), False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
  // Xlib buffers its requests. Without the flush the event could stay in the client while the test
  // waits for an answer to it.
  XFlush(display);
}

TEST(WindowEventsOnScreen, CloseRequestKeptOpenWhileTheHandlerHoldsIt) {
  Recorded recorded;
  recorded.keep_open = true;
  auto window = open_window(recorded);
  ASSERT_TRUE(run_until([&] { return managed(window->window()); }));
  close_through_window_manager(window->window());
  ASSERT_TRUE(run_until([&] { return recorded.close_questions == 1; }));
  // The question has been answered by now. The extra time would let a window that closes in spite
  // of the answer do so before the checks.
  run_for(200ms);
  EXPECT_FALSE(recorded.destroyed);
  EXPECT_TRUE(mapped(window->window()));

  recorded.keep_open = false;
  close_through_window_manager(window->window());
  ASSERT_TRUE(run_until([&] { return recorded.destroyed; }));
  // Each request asks anew, so an earlier refusal is not remembered: one question kept open plus
  // one allowed makes 2.
  EXPECT_EQ(recorded.close_questions, 2);
  // The shell object outlives its GTK window and must stay usable. It says that it is destroyed,
  // and a later call returns false where it would otherwise reach for the lost widget.
  EXPECT_TRUE(window->destroyed());
  EXPECT_FALSE(window->toggle_devtools());
}

TEST(WindowEventsOnScreen, ResizeAndMoveAreReportedInPhysicalPixels) {
  Recorded recorded;
  auto window = open_window(recorded);
  ASSERT_TRUE(run_until([&] { return managed(window->window()) && recorded.last(Kind::Resized); }));
  // The definition is empty, so 800 x 600 and the label "main" are the defaults.
  EXPECT_EQ(recorded.last(Kind::Resized)->width, 800u);
  EXPECT_EQ(recorded.last(Kind::Resized)->height, 600u);
  EXPECT_EQ(recorded.last(Kind::Resized)->label, "main");

  gtk_window_resize(window->window(), 700, 450);
  ASSERT_TRUE(run_until([&] {
    const auto* resized = recorded.last(Kind::Resized);
    return resized && resized->width == 700u && resized->height == 450u;
  }));
  gtk_window_move(window->window(), 210, 160);
  // The reported position is the one given to gtk_window_move, which is the frame's corner. The
  // client area lies further in, below the title bar.
  ASSERT_TRUE(run_until([&] {
    const auto* moved = recorded.last(Kind::Moved);
    return moved && moved->x == 210 && moved->y == 160;
  }));
  // A move alone is no resize.
  const auto resizes = std::count_if(recorded.events.begin(), recorded.events.end(),
                                     [](const auto& event) { return event.kind == Kind::Resized; });
  gtk_window_move(window->window(), 260, 180);
  // `last` needs no null check here, because the wait above has already seen a move. Once the
  // second move has arrived, the resizes can be counted again.
  ASSERT_TRUE(run_until([&] { return recorded.last(Kind::Moved)->x == 260; }));
  EXPECT_EQ(std::count_if(recorded.events.begin(), recorded.events.end(),
                          [](const auto& event) { return event.kind == Kind::Resized; }),
            resizes);
}

TEST(WindowEventsOnScreen, FocusMovesBetweenWindows) {
  Recorded first_recorded;
  Recorded second_recorded;
  auto first = open_window(first_recorded);
  WindowDefinition second_definition;
  second_definition.label = "second";
  auto second = open_window(second_recorded, second_definition);
  ASSERT_TRUE(run_until([&] { return managed(first->window()) && managed(second->window()); }));
  gtk_window_present(first->window());
  ASSERT_TRUE(run_until([&] { return first_recorded.last(Kind::Focused) != nullptr; }));
  gtk_window_present(second->window());
  // The blur and the focus go to two different windows and recorders, so the wait takes them in
  // either order.
  ASSERT_TRUE(run_until([&] { return first_recorded.last(Kind::Blurred) && second_recorded.last(Kind::Focused); }));
  EXPECT_EQ(second_recorded.last(Kind::Focused)->label, "second");
  EXPECT_TRUE(second->report(platform::WindowQuery::everything()).focused);
  EXPECT_FALSE(first->report(platform::WindowQuery::everything()).focused);
}

// The dark preference belongs to GTK's default settings, which every window in the process shares.
// The test ends by setting it back to FALSE, so later tests do not start dark.
TEST(WindowEventsOnScreen, ThemeChangeIsReportedOnce) {
  Recorded recorded;
  auto window = open_window(recorded);
  GtkSettings* settings = gtk_settings_get_default();
  g_object_set(settings, "gtk-application-prefer-dark-theme", TRUE, nullptr);
  ASSERT_TRUE(run_until([&] { return recorded.last(Kind::ThemeChanged) != nullptr; }));
  EXPECT_TRUE(recorded.last(Kind::ThemeChanged)->dark);
  EXPECT_EQ(window->report(platform::WindowQuery::everything()).theme, Theme::Dark);
  // Writing the value already held must raise no event. The three writes TRUE, TRUE, FALSE
  // therefore make two events, one dark and one light, as counted at the end.
  g_object_set(settings, "gtk-application-prefer-dark-theme", TRUE, nullptr);
  g_object_set(settings, "gtk-application-prefer-dark-theme", FALSE, nullptr);
  ASSERT_TRUE(run_until([&] { return !recorded.last(Kind::ThemeChanged)->dark; }));
  EXPECT_EQ(std::count_if(recorded.events.begin(), recorded.events.end(),
                          [](const auto& event) { return event.kind == Kind::ThemeChanged; }),
            2);
}

TEST(WindowReportOnScreen, ReportsWhatGtkAndTheWindowManagerSay) {
  Recorded recorded;
  WindowDefinition definition;
  definition.title = "Reported";
  definition.width = 640;
  definition.height = 400;
  definition.x = 100;
  definition.y = 80;
  definition.resizable = false;
  definition.minimizable = false;
  definition.always_on_top = true;
  definition.theme = Theme::Light;
  auto window = open_window(recorded, definition);
  // The window manager sets this state once it has the window, so the wait covers both the frame
  // and the always-on-top request.
  ASSERT_TRUE(run_until([&] { return has_atom(window->window(), "_NET_WM_STATE", "_NET_WM_STATE_ABOVE"); }));
  run_for(100ms);
  const platform::WindowReport report = window->report(platform::WindowQuery::everything());
  EXPECT_EQ(report.title, "Reported");
  EXPECT_EQ(report.inner_size, (PhysicalSize{640, 400}));
  const ClientBox box = client_box(window->window());
  // The client area is compared with what the X server says, since its offset depends on the frame
  // the window manager draws. The outer position is the one that has to equal the defined 100, 80.
  EXPECT_EQ(report.inner_position, (PhysicalPosition{box.x, box.y}));
  EXPECT_EQ(report.outer_position, (PhysicalPosition{100, 80}));
  EXPECT_GT(report.outer_size.height, report.inner_size.height);
  EXPECT_FALSE(report.resizable);
  EXPECT_FALSE(report.minimizable);
  EXPECT_TRUE(report.maximizable);
  EXPECT_TRUE(report.always_on_top);
  EXPECT_TRUE(report.decorated);
  EXPECT_TRUE(report.visible);
  EXPECT_FALSE(report.maximized);
  EXPECT_EQ(report.theme, Theme::Light);
  // At a scale of 1 logical and physical pixels are the same, which is why the defined sizes can
  // be compared directly with the physical ones.
  EXPECT_EQ(report.scale_factor, 1);
  ASSERT_EQ(report.monitors.size(), 1u);
  EXPECT_EQ(report.monitors[0].size, (PhysicalSize{1920, 1080}));
  // These are indexes into `monitors`, so 0 means its single entry.
  EXPECT_EQ(report.current_monitor, 0u);
  EXPECT_EQ(report.primary_monitor, 0u);
}

TEST(WindowReportOnScreen, CursorPositionIsWhereThePointerIs) {
  Recorded recorded;
  auto window = open_window(recorded);
  ASSERT_TRUE(run_until([&] { return managed(window->window()); }));
  Display* display = gdk_x11_display_get_xdisplay(gdk_display_get_default());
  // With the root window as destination, 321, 234 are screen coordinates. No source window is
  // given, so the pointer moves wherever it was before.
  XWarpPointer(display, None, DefaultRootWindow(display), 0, 0, 0, 0, 321, 234);
  // Waits until the server has carried out the move; a flush would merely send it, and the report
  // could still read the old position.
  XSync(display, False);
  // The cursor comes with the monitors part of the query, so no other part has to be asked for.
  const auto cursor = window->report({.monitors = true}).cursor;
  ASSERT_TRUE(cursor);
  EXPECT_EQ(*cursor, (PhysicalPosition{321, 234}));
}

TEST(WindowReportOnScreen, MaximisedAndRestoredOnRequest) {
  Recorded recorded;
  auto window = open_window(recorded);
  ASSERT_TRUE(run_until([&] { return managed(window->window()); }));
  window->set_maximized(true);
  // Maximizing is a request to the window manager, so the report is polled until the state has
  // changed. The same goes for the way back.
  ASSERT_TRUE(run_until([&] { return window->report({.state = true}).maximized; }));
  EXPECT_TRUE(has_atom(window->window(), "_NET_WM_STATE", "_NET_WM_STATE_MAXIMIZED_VERT"));
  window->set_maximized(false);
  ASSERT_TRUE(run_until([&] { return !window->report({.state = true}).maximized; }));
  EXPECT_FALSE(has_atom(window->window(), "_NET_WM_STATE", "_NET_WM_STATE_MAXIMIZED_VERT"));
}

}  // namespace
}  // namespace orvanta::webkit_backend
