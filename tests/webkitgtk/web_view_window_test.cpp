// The parts of a window that a web view takes: its background, the keyboard focus, the inspector,
// and files dropped onto it.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "gtk_test_support.h"
#include "platform/engine/webkitgtk/window/shell_window.h"
#include "platform/engine/webkitgtk/window/web_inspector.h"

namespace orvanta::webkit_backend {
namespace {

using namespace webkitgtk_test;
using namespace std::chrono_literals;
using Kind = platform::WindowEvent::Kind;

// Developer extras decide whether the inspector may open, so they are set before the page loads.
WebKitWebView* new_web_view(bool developer_extras) {
  auto* view = WEBKIT_WEB_VIEW(webkit_web_view_new());
  webkit_settings_set_enable_developer_extras(webkit_web_view_get_settings(view), developer_extras);
  webkit_web_view_load_html(view, "<p>page</p>", "about:blank");
  return view;
}

// The events go into the caller's vector for as long as the window lives, so the vector must
// outlive it. show() only asks for the window: tests that need it on screen must run the loop
// until it is mapped.
std::unique_ptr<ShellWindow> open_window(const WindowDefinition& definition, WebKitWebView* view,
                                         std::vector<platform::WindowEvent>* events = nullptr) {
  ShellWindowHandlers handlers;
  if (events) handlers.on_event = [events](const platform::WindowEvent& event) { events->push_back(event); };
  auto window = ShellWindow::create(definition, view, {}, std::move(handlers));
  window->show();
  return window;
}

// Searches from the back, so the newest event of the kind wins; null when there is none. The
// pointer leads into the vector and may dangle once another event is added, so it must not be kept
// while the loop runs.
const platform::WindowEvent* last(const std::vector<platform::WindowEvent>& events, Kind kind) {
  for (auto event = events.rbegin(); event != events.rend(); ++event) {
    if (event->kind == kind) return &*event;
  }
  return nullptr;
}

TEST(WebViewWindowOnScreen, BackgroundColourGoesToTheWebView) {
  WindowDefinition definition;
  definition.background_color = Color{0x12, 0x34, 0x56, 0xff};
  auto window = open_window(definition, new_web_view(false));
  GdkRGBA colour{};
  webkit_web_view_get_background_color(window->view(), &colour);
  // Each byte becomes a fraction of 255: 0x12 is 18, which gives about 0.0706.
  EXPECT_NEAR(colour.red, 0x12 / 255.0, 1e-6);
  EXPECT_NEAR(colour.green, 0x34 / 255.0, 1e-6);
  EXPECT_NEAR(colour.blue, 0x56 / 255.0, 1e-6);
  EXPECT_NEAR(colour.alpha, 1, 1e-6);
}

TEST(WebViewWindowOnScreen, TransparentWindowClearsTheWebViewsBackground) {
  WindowDefinition definition;
  definition.transparent = true;
  // A colour is given on purpose: transparency must win over it.
  definition.background_color = Color{0x12, 0x34, 0x56, 0xff};
  auto window = open_window(definition, new_web_view(false));
  GdkRGBA colour{};
  webkit_web_view_get_background_color(window->view(), &colour);
  EXPECT_EQ(colour.alpha, 0);
}

TEST(WebViewWindowOnScreen, PageTakesTheFocusOnlyWhenAsked) {
  auto focused = open_window(WindowDefinition{}, new_web_view(false));
  // Asks which widget has the focus inside its own window, so it holds even if the window manager
  // has not made that window active.
  EXPECT_TRUE(gtk_widget_is_focus(GTK_WIDGET(focused->view())));
  WindowDefinition unfocused_definition;
  unfocused_definition.label = "quiet";
  unfocused_definition.focus = false;
  auto unfocused = open_window(unfocused_definition, new_web_view(false));
  EXPECT_FALSE(gtk_widget_is_focus(GTK_WIDGET(unfocused->view())));
  EXPECT_FALSE(gtk_window_get_focus_on_map(unfocused->window()));
}

TEST(WebViewWindowOnScreen, ClientAreaIsThePageBelowTheMenuBar) {
  std::vector<platform::WindowEvent> events;
  WindowDefinition definition;
  definition.width = 640;
  definition.height = 480;
  auto window = open_window(definition, new_web_view(false), &events);
  // Waits for the full height first, so that the drop below 480 that follows can only come from
  // the menu bar.
  ASSERT_TRUE(run_until([&] {
    const auto* resized = last(events, Kind::Resized);
    return mapped(window->window()) && resized && resized->height == 480u;
  }));
  auto menu = std::make_shared<MenuNode>();
  menu->kind = MenuKind::Menu;
  auto item = std::make_shared<MenuNode>();
  item->id = "only";
  item->text = "Only";
  menu->items.push_back(item);
  ASSERT_TRUE(window->set_menu_bar(*menu));
  // The window keeps its size; the page gives the bar its height.
  ASSERT_TRUE(run_until([&] { return last(events, Kind::Resized)->height < 480u; }));
  // The events, the widget and the report must all agree on this height, whose exact value depends
  // on the theme's menu bar.
  const unsigned page_height = last(events, Kind::Resized)->height;
  EXPECT_EQ(last(events, Kind::Resized)->width, 640u);
  EXPECT_EQ(page_height, static_cast<unsigned>(gtk_widget_get_allocated_height(GTK_WIDGET(window->view()))));
  const platform::WindowReport report = window->report({.bounds = true});
  EXPECT_EQ(report.inner_size, (PhysicalSize{640, page_height}));
  const ClientBox box = client_box(window->window());
  // The X window starts at the menu bar and the page below it. If the page were 455 high, it would
  // start 480 - 455 = 25 pixels further down.
  EXPECT_EQ(report.inner_position, (PhysicalPosition{box.x, box.y + (480 - static_cast<int>(page_height))}));
}

TEST(WebViewWindowOnScreen, DevtoolsOpenAndCloseThroughTheInspector) {
  auto window = open_window(WindowDefinition{}, new_web_view(true));
  ASSERT_TRUE(run_until([&] { return mapped(window->window()); }));
  ASSERT_TRUE(window->toggle_devtools());
  // The inspector opens and closes while the loop runs, not within the call, so its state is
  // waited for, with more time than the usual limit.
  ASSERT_TRUE(run_until([&] { return web_inspector_open(window->view()); }, 20s));
  ASSERT_TRUE(window->toggle_devtools());
  ASSERT_TRUE(run_until([&] { return !web_inspector_open(window->view()); }, 20s));
}

TEST(WebViewWindowOnScreen, DevtoolsRefusedWhereTheyAreTurnedOff) {
  auto window = open_window(WindowDefinition{}, new_web_view(false));
  const auto toggled = window->toggle_devtools();
  ASSERT_FALSE(toggled);
  EXPECT_EQ(toggled.error(), "the developer tools are turned off for this web view");
  // Gives an inspector that opened late the time to show up before the check.
  run_for(200ms);
  EXPECT_FALSE(web_inspector_open(window->view()));
}

// A window of another program's kind, offering two files to drag from it.
class FileSource {
 public:
  FileSource() {
    window_ = GTK_WINDOW(gtk_window_new(GTK_WINDOW_TOPLEVEL));
    gtk_window_move(window_, 0, 0);
    gtk_window_set_default_size(window_, 200, 200);
    // An event box has an X window of its own, which lets it receive the button press that starts
    // a drag.
    GtkWidget* area = gtk_event_box_new();
    gtk_container_add(GTK_CONTAINER(window_), area);
    // GtkTargetEntry takes a pointer to writable characters, so a string literal cannot be passed
    // directly.
    static char target_name[] = "text/uri-list";
    const GtkTargetEntry target{target_name, 0, 0};
    gtk_drag_source_set(area, GDK_BUTTON1_MASK, &target, 1, GDK_ACTION_COPY);
    g_signal_connect(area, "drag-data-get", G_CALLBACK(give_files), nullptr);
    gtk_widget_show_all(GTK_WIDGET(window_));
  }
  ~FileSource() { gtk_widget_destroy(GTK_WIDGET(window_)); }
  GtkWindow* window() const { return window_; }

 private:
  // Called when the drop side asks for the data. One name holds an escaped space and the last
  // address is not a file, so the tests can see the first decoded and the last left out.
  static void give_files(GtkWidget*, GdkDragContext*, GtkSelectionData* data, guint, guint, gpointer) {
    static const gchar* uris[] = {"file:///tmp/dropped%20one.txt", "file:///srv/two.png",
                                  "https://example.com/not-a-file", nullptr};
    gtk_selection_data_set_uris(data, const_cast<gchar**>(uris));
  }

  GtkWindow* window_;
};

// A drag source and a shell window side by side. The events are declared before the target so that
// they outlive the window that writes to them.
struct DropScene {
  FileSource source;
  std::vector<platform::WindowEvent> events;
  std::unique_ptr<ShellWindow> target;

  explicit DropScene(bool shell_takes_drops) {
    WindowDefinition definition;
    // The target starts at x 600, clear of the source, which is 200 wide at the left edge, so the
    // pointer leaves one before it enters the other.
    definition.x = 600;
    definition.y = 100;
    definition.width = 400;
    definition.height = 300;
    definition.drag_drop_enabled = shell_takes_drops;
    target = open_window(definition, new_web_view(false), &events);
  }

  // The frame extents are set by the window manager once it has framed the window. Framing can
  // move the client area, so coordinates read earlier could miss the page.
  bool ready() const {
    return mapped(source.window()) && mapped(target->window()) &&
           !cardinals(target->window(), "_NET_FRAME_EXTENTS", "CARDINAL").empty();
  }

  // Picks the files up in the source and carries them to a point of the page.
  void carry_into_page(int page_x, int page_y) {
    const ClientBox from = client_box(source.window());
    // Pressed in the middle of the source, then moved 40 pixels in four steps while still inside
    // it. That passes GTK's drag threshold, so the drag begins before the pointer leaves. The
    // button is still down on return, and the caller decides where to let go.
    move_pointer(from.x + 100, from.y + 100);
    press_button(true);
    move_pointer(from.x + 140, from.y + 140, 4);
    carry_to(page_x, page_y);
  }

  void carry_to(int page_x, int page_y) {
    // The box is read anew for each move, and the short run afterwards lets the page's window see
    // the last position.
    const ClientBox to = client_box(target->window());
    move_pointer(to.x + page_x, to.y + page_y, 10);
    run_for(100ms);
  }
};

TEST(WebViewWindowOnScreen, DroppedFilesAreReportedWithTheirPaths) {
  DropScene scene(true);
  ASSERT_TRUE(run_until([&] { return scene.ready(); }));
  scene.carry_into_page(150, 120);
  ASSERT_TRUE(run_until([&] { return last(scene.events, Kind::DragEntered) != nullptr; }))
      << "the drag never entered the window";
  // The paths are decoded, so %20 is a space, and the web address is dropped because it has no
  // path on disk.
  const std::vector<std::string> paths{"/tmp/dropped one.txt", "/srv/two.png"};
  EXPECT_EQ(last(scene.events, Kind::DragEntered)->paths, paths);
  scene.carry_to(200, 150);
  ASSERT_TRUE(run_until([&] { return last(scene.events, Kind::DragOver) != nullptr; }));
  press_button(false);
  ASSERT_TRUE(run_until([&] { return last(scene.events, Kind::Dropped) != nullptr; })) << "the drop was not reported";
  const platform::WindowEvent& dropped = *last(scene.events, Kind::Dropped);
  EXPECT_EQ(dropped.paths, paths);
  EXPECT_EQ(dropped.label, "main");
  // Relative to the page's corner and not the screen: the last point the files were carried to.
  EXPECT_EQ(dropped.x, 200);
  EXPECT_EQ(dropped.y, 150);
  // GTK also signals a leave just before a drop, so a little time is given to show that it is not
  // passed on.
  run_for(200ms);
  EXPECT_EQ(last(scene.events, Kind::DragLeft), nullptr) << "a drop is no leave";
  // The pointer crossed the page in many steps, yet only the first of them may count as entering.
  EXPECT_EQ(std::count_if(scene.events.begin(), scene.events.end(),
                          [](const auto& event) { return event.kind == Kind::DragEntered; }),
            1);
}

TEST(WebViewWindowOnScreen, DragCarriedAwayIsReportedAsLeft) {
  DropScene scene(true);
  ASSERT_TRUE(run_until([&] { return scene.ready(); }));
  scene.carry_into_page(150, 120);
  ASSERT_TRUE(run_until([&] { return last(scene.events, Kind::DragEntered) != nullptr; }));
  const ClientBox from = client_box(scene.source.window());
  move_pointer(from.x + 100, from.y + 100, 10);
  ASSERT_TRUE(run_until([&] { return last(scene.events, Kind::DragLeft) != nullptr; }));
  // Let go only after the leave has been reported, so the release happens over the source and must
  // not count as a drop on the page.
  press_button(false);
  run_for(200ms);
  EXPECT_EQ(last(scene.events, Kind::Dropped), nullptr);
}

TEST(WebViewWindowOnScreen, PageKeepsItsDropsWhenTheShellDoesNotTakeThem) {
  DropScene scene(false);
  ASSERT_TRUE(run_until([&] { return scene.ready(); }));
  scene.carry_into_page(150, 120);
  press_button(false);
  run_for(300ms);
  // Other events, such as a resize, may well have come; only the drag and the drop must be
  // missing.
  EXPECT_TRUE(scene.events.empty() || (!last(scene.events, Kind::DragEntered) && !last(scene.events, Kind::Dropped)));
}

}  // namespace
}  // namespace orvanta::webkit_backend
