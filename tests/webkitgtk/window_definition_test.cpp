// Definitions applied to real GTK windows, read back from the X server as the window manager and
// other programs see them.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>

#include "gtk_test_support.h"
#include "platform/engine/webkitgtk/window/shell_window.h"

namespace orvanta::webkit_backend {
namespace {

using namespace webkitgtk_test;
using namespace std::chrono_literals;

// A 2 x 2 icon of four distinct colours; each pixel's ARGB is checked on the window.
constexpr std::array<std::uint8_t, 16> kIconPixels = {0xff, 0x00, 0x00, 0xff, 0x00, 0xff, 0x00, 0x80,
                                                      0x00, 0x00, 0xff, 0xff, 0x10, 0x20, 0x30, 0x40};

// Motif's window-manager hints: the flag that says functions are named, and the functions.
constexpr long kMotifFunctions = 1;
// With this bit set, Motif reads the remaining function bits as the ones taken away. A mask that
// carries it therefore cannot be compared with the sums the button cases expect, which list the
// functions kept.
constexpr long kMotifAll = 1;
constexpr long kMotifResize = 2;
constexpr long kMotifMove = 4;
constexpr long kMotifMaximize = 16;
constexpr long kMotifClose = 32;

// One row of the table. `define` edits a default definition before the window exists, `settled` is
// polled until it holds, and `check` then reads the window once. A `settled` that never comes true
// fails the test at the wait, so it should name a state the window manager will reach, and finer
// demands belong in `check`.
struct DefinitionCase {
  const char* name;
  std::function<void(WindowDefinition&)> define;
  std::function<bool(GtkWindow*)> settled;  // what the window manager must have done first
  std::function<void(GtkWindow*)> check;
};

// Calls show() whatever the definition says, and HiddenWindowIsNeverMapped depends on that: a
// definition with `visible` false must stay hidden even so. Mapping happens later, between the X
// server and the window manager, so callers run the loop until the window has settled before they
// read it. The caller owns the result and has to keep it alive while it uses the GtkWindow inside.
std::unique_ptr<ShellWindow> open_window(const WindowDefinition& definition, GtkWindow* parent = nullptr) {
  WindowSurroundings surroundings;
  surroundings.icon = WindowIcon{kIconPixels, 2, 2};
  surroundings.parent = parent;
  auto window = ShellWindow::create(definition, nullptr, surroundings, {});
  window->show();
  return window;
}

// Being mapped is not enough, since the frame extents are written by the window manager. Once they
// are there it has taken the window over, and its frame, position and allowed actions can be read.
bool managed(GtkWindow* window) { return mapped(window) && !cardinals(window, "_NET_FRAME_EXTENTS", "CARDINAL").empty(); }

const DefinitionCase kCases[] = {
    {"title_size_and_icon",
     [](WindowDefinition& d) {
       // Letters outside ASCII show that the title reaches _NET_WM_NAME as UTF-8 and comes back
       // unchanged.
       d.title = "Ørvanta — table";
       d.width = 640;
       d.height = 480;
     },
     managed,
     [](GtkWindow* window) {
       EXPECT_EQ(text_property(window, "_NET_WM_NAME"), "Ørvanta — table");
       const ClientBox box = client_box(window);
       EXPECT_EQ(box.width, 640);
       EXPECT_EQ(box.height, 480);
       const auto icon = cardinals(window, "_NET_WM_ICON", "CARDINAL");
       // The property holds width, height and then one value per pixel, so a 2 x 2 icon takes 2 +
       // 4 = 6 values. More are accepted because the property may carry several sizes one after
       // another.
       ASSERT_GE(icon.size(), 6u);
       EXPECT_EQ(icon[0], 2);
       EXPECT_EQ(icon[1], 2);
       // The source bytes are in RGBA order and the property wants ARGB: ff 00 00 ff becomes
       // 0xffff0000. Xlib hands 32-bit values over in longs, which can be wider and sign-extended,
       // so the mask keeps the low 32 bits.
       EXPECT_EQ(static_cast<unsigned long>(icon[2]) & 0xfffffffful, 0xffff0000ul);
       EXPECT_EQ(static_cast<unsigned long>(icon[3]) & 0xfffffffful, 0x8000ff00ul);
       EXPECT_EQ(static_cast<unsigned long>(icon[4]) & 0xfffffffful, 0xff0000fful);
       // The bytes 10 20 30 40 become 0x40102030. The colours stay as they were given; had they
       // been multiplied by the alpha of 0x40, these three would be smaller.
       EXPECT_EQ(static_cast<unsigned long>(icon[5]) & 0xfffffffful, 0x40102030ul);
     }},
    {"size_limits",
     [](WindowDefinition& d) {
       d.min_width = 300;
       d.min_height = 200;
       d.max_width = 900;
       d.max_height = 700;
     },
     managed,
     [](GtkWindow* window) {
       const SizeHints hints = size_hints(window);
       EXPECT_EQ(hints.min, (std::pair{300, 200}));
       EXPECT_EQ(hints.max, (std::pair{900, 700}));
     }},
    {"one_limit_leaves_the_other_side_free",
     [](WindowDefinition& d) { d.max_width = 1000; },
     managed,
     [](GtkWindow* window) {
       const SizeHints hints = size_hints(window);
       // `max` is empty when the window states no maximum, so the test has to stop here before it
       // is dereferenced.
       ASSERT_TRUE(hints.max);
       EXPECT_EQ(hints.max->first, 1000);
       // X states the largest width and height together, under one flag. A limit on the width
       // alone still has to send some height, and it must be large enough to limit nothing in
       // practice.
       EXPECT_GE(hints.max->second, 10000);
     }},
    {"not_resizable_keeps_its_size",
     [](WindowDefinition& d) {
       d.resizable = false;
       d.width = 500;
       d.height = 400;
     },
     managed,
     [](GtkWindow* window) {
       const SizeHints hints = size_hints(window);
       // An equal minimum and maximum is how an X window says that its size is fixed, so both
       // hints must match the 500 x 400 it was defined with.
       EXPECT_EQ(hints.min, (std::pair{500, 400}));
       EXPECT_EQ(hints.max, (std::pair{500, 400}));
       // The window manager writes the allowed actions itself, so this shows that it understood
       // the hints and not merely that they were sent.
       EXPECT_FALSE(has_atom(window, "_NET_WM_ALLOWED_ACTIONS", "_NET_WM_ACTION_RESIZE"));
     }},
    {"without_decorations",
     [](WindowDefinition& d) { d.decorations = false; },
     [](GtkWindow* window) { return mapped(window); },
     [](GtkWindow* window) {
       // Motif hints: flags, functions, decorations; decorations named and none drawn.
       const auto hints = cardinals(window, "_MOTIF_WM_HINTS", "_MOTIF_WM_HINTS");
       // The third value is read below, so a shorter property has to end the test here.
       ASSERT_GE(hints.size(), 3u);
       EXPECT_TRUE(hints[0] & 2);
       EXPECT_EQ(hints[2], 0);
       const auto extents = cardinals(window, "_NET_FRAME_EXTENTS", "CARDINAL");
       // A window without a frame may have no extents at all, which is also why this case waits
       // for mapping and not for `managed`. If the extents are present, all four sides must be
       // zero.
       if (!extents.empty()) {
         EXPECT_EQ(extents, (std::vector<long>{0, 0, 0, 0}));
       }
     }},
    {"always_on_top",
     [](WindowDefinition& d) { d.always_on_top = true; },
     [](GtkWindow* window) { return has_atom(window, "_NET_WM_STATE", "_NET_WM_STATE_ABOVE"); },
     [](GtkWindow* window) { EXPECT_FALSE(has_atom(window, "_NET_WM_STATE", "_NET_WM_STATE_BELOW")); }},
    {"always_on_bottom",
     [](WindowDefinition& d) { d.always_on_bottom = true; },
     [](GtkWindow* window) { return has_atom(window, "_NET_WM_STATE", "_NET_WM_STATE_BELOW"); },
     [](GtkWindow* window) { EXPECT_FALSE(has_atom(window, "_NET_WM_STATE", "_NET_WM_STATE_ABOVE")); }},
    {"on_top_wins_over_bottom",
     [](WindowDefinition& d) {
       // Both are plain fields, so the order of these two assignments decides nothing. The winner
       // is picked when the definition is applied.
       d.always_on_bottom = true;
       d.always_on_top = true;
     },
     [](GtkWindow* window) { return has_atom(window, "_NET_WM_STATE", "_NET_WM_STATE_ABOVE"); },
     [](GtkWindow* window) { EXPECT_FALSE(has_atom(window, "_NET_WM_STATE", "_NET_WM_STATE_BELOW")); }},
    {"skips_the_taskbar",
     [](WindowDefinition& d) { d.skip_taskbar = true; },
     [](GtkWindow* window) { return has_atom(window, "_NET_WM_STATE", "_NET_WM_STATE_SKIP_TASKBAR"); },
     [](GtkWindow*) {}},
    {"starts_maximized",
     [](WindowDefinition& d) { d.maximized = true; },
     [](GtkWindow* window) { return has_atom(window, "_NET_WM_STATE", "_NET_WM_STATE_MAXIMIZED_HORZ"); },
     [](GtkWindow* window) {
       // The wait looked at the horizontal state alone, so the vertical one is checked here: a
       // window stretched in one direction is not maximized.
       EXPECT_TRUE(has_atom(window, "_NET_WM_STATE", "_NET_WM_STATE_MAXIMIZED_VERT"));
       // The screen is 1920 wide. The looser bound leaves room for frame borders or a panel, yet
       // is far beyond the size of a window that was not maximized.
       EXPECT_GT(client_box(window).width, 1800);
     }},
    {"starts_full_screen",
     [](WindowDefinition& d) { d.fullscreen = true; },
     [](GtkWindow* window) { return has_atom(window, "_NET_WM_STATE", "_NET_WM_STATE_FULLSCREEN"); },
     [](GtkWindow* window) {
       const ClientBox box = client_box(window);
       // Full screen covers the monitor exactly, with no allowance for a frame. This ties the case
       // to a 1920 x 1080 test screen, as the centring and overflow cases are too.
       EXPECT_EQ(box.width, 1920);
       EXPECT_EQ(box.height, 1080);
     }},
    // openbox keeps these buttons whatever a window asks, so the test reads what the window asks
    // of every window manager that honours Motif's function hints.
    {"buttons_turned_off",
     [](WindowDefinition& d) {
       d.maximizable = false;
       d.minimizable = false;
       d.closable = false;
     },
     managed,
     [](GtkWindow* window) {
       const auto hints = cardinals(window, "_MOTIF_WM_HINTS", "_MOTIF_WM_HINTS");
       ASSERT_GE(hints.size(), 2u);
       ASSERT_TRUE(hints[0] & kMotifFunctions);
       // Resize and move are no buttons and must survive: 2 | 4 = 6. Comparing the whole mask also
       // proves that maximize (16), close (32) and the "all" bit are absent.
       EXPECT_EQ(hints[1], kMotifResize | kMotifMove);
     }},
    {"one_button_turned_off",
     [](WindowDefinition& d) { d.minimizable = false; },
     managed,
     [](GtkWindow* window) {
       const auto hints = cardinals(window, "_MOTIF_WM_HINTS", "_MOTIF_WM_HINTS");
       ASSERT_GE(hints.size(), 2u);
       ASSERT_TRUE(hints[0] & kMotifFunctions);
       // 2 | 4 | 16 | 32 = 54, every function but minimize, whose Motif bit is 8. Turning one
       // button off must leave the others named, since a function left out of the mask counts as
       // refused.
       EXPECT_EQ(hints[1], kMotifResize | kMotifMove | kMotifMaximize | kMotifClose);
     }},
    {"buttons_by_default",
     [](WindowDefinition&) {},
     managed,
     [](GtkWindow* window) {
       const auto hints = cardinals(window, "_MOTIF_WM_HINTS", "_MOTIF_WM_HINTS");
       // Three answers mean that nothing is refused: no property, a property that names no
       // functions, or one with the "all" bit. The order of the tests keeps an empty list from
       // being indexed, and the message reads hints[1] only on failure, which an empty list cannot
       // cause.
       EXPECT_TRUE(hints.empty() || !(hints[0] & kMotifFunctions) || (hints[1] & kMotifAll)) << hints[1];
       EXPECT_TRUE(has_atom(window, "_NET_WM_ALLOWED_ACTIONS", "_NET_WM_ACTION_MAXIMIZE_HORZ"));
       EXPECT_TRUE(has_atom(window, "_NET_WM_ALLOWED_ACTIONS", "_NET_WM_ACTION_CLOSE"));
     }},
    {"placed_at_its_position",
     [](WindowDefinition& d) {
       d.x = 150;
       d.y = 120;
     },
     managed,
     [](GtkWindow* window) {
       // The position is the frame's top left corner.
       const auto extents = cardinals(window, "_NET_FRAME_EXTENTS", "CARDINAL");
       // The extents come as left, right, top, bottom, hence the indexes 0 and 2 below.
       ASSERT_EQ(extents.size(), 4u);
       const ClientBox box = client_box(window);
       // The client area starts inside the frame, so the border is taken off to find the frame's
       // corner. With a left border of 1 and a title bar of 20, a client at 151, 140 gives 150,
       // 120.
       EXPECT_EQ(box.x - extents[0], 150);
       EXPECT_EQ(box.y - extents[2], 120);
     }},
    {"centred",
     [](WindowDefinition& d) {
       d.center = true;
       d.width = 600;
       d.height = 400;
     },
     managed,
     [](GtkWindow* window) {
       const ClientBox box = client_box(window);
       // 960, 540 is the middle of the 1920 x 1080 screen, so an exact fit would put the client at
       // 660, 340. The tolerance of 40 absorbs the title bar and any panel, because the client's
       // centre is measured and not the frame's.
       EXPECT_NEAR(box.x + box.width / 2, 960, 40);
       EXPECT_NEAR(box.y + box.height / 2, 540, 40);
     }},
    {"kept_inside_the_work_area",
     [](WindowDefinition& d) {
       d.x = 1700;
       d.y = 900;
       d.width = 600;
       d.height = 400;
       // Unmoved, the window would reach 1700 + 600 = 2300 and 900 + 400 = 1300, past both screen
       // edges. The margins of 20 and 30 bring the limits to 1900 and 1050, so the client may
       // start at 1300, 650 at the furthest.
       d.prevent_overflow = OverflowMargin{20, 30};
     },
     managed,
     [](GtkWindow* window) {
       const ClientBox box = client_box(window);
       // The window fits the screen, so it has to be moved and not shrunk.
       EXPECT_EQ(box.width, 600);
       EXPECT_LE(box.x + box.width, 1920 - 20);
       EXPECT_LE(box.y + box.height, 1080 - 30);
     }},
    {"shrunk_to_the_work_area",
     [](WindowDefinition& d) {
       d.width = 3000;
       d.height = 2000;
       // Plain `true` asks for the same containment without a margin. At 3000 x 2000 no move can
       // help, so the size itself has to give way.
       d.prevent_overflow = true;
     },
     managed,
     [](GtkWindow* window) {
       const ClientBox box = client_box(window);
       EXPECT_LE(box.width, 1920);
       EXPECT_LE(box.height, 1080);
     }},
    {"never_takes_the_focus",
     [](WindowDefinition& d) { d.focusable = false; },
     managed,
     [](GtkWindow* window) { EXPECT_EQ(accepts_input(window), false); }},
    {"on_every_workspace",
     [](WindowDefinition& d) { d.visible_on_all_workspaces = true; },
     [](GtkWindow* window) { return has_atom(window, "_NET_WM_STATE", "_NET_WM_STATE_STICKY"); },
     [](GtkWindow* window) {
       const auto desktop = cardinals(window, "_NET_WM_DESKTOP", "CARDINAL");
       ASSERT_EQ(desktop.size(), 1u);
       // A desktop number with all 32 bits set means every desktop. It may arrive in a long as -1,
       // so both sides are compared in their low 32 bits.
       EXPECT_EQ(static_cast<unsigned long>(desktop[0]) & 0xfffffffful, 0xfffffffful);
     }},
    {"its_own_window_class",
     [](WindowDefinition& d) { d.window_classname = "orvanta-tools"; },
     managed,
     [](GtkWindow* window) { EXPECT_EQ(window_class(window), (std::pair<std::string, std::string>{"orvanta-tools", "orvanta-tools"})); }},
    {"transparent_has_an_alpha_channel",
     [](WindowDefinition& d) { d.transparent = true; },
     managed,
     [](GtkWindow* window) { EXPECT_EQ(visual_depth(window), 32); }},
    {"opaque_by_default",
     [](WindowDefinition&) {},
     managed,
     [](GtkWindow* window) { EXPECT_EQ(visual_depth(window), 24); }},
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// DefinitionCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const DefinitionCase& definition, std::ostream* out) { *out << definition.name; }

class WindowDefinitionOnScreen : public testing::TestWithParam<DefinitionCase> {};

// Runs one row: the definition is edited, the window opened, the loop run until `settled` holds,
// and the properties read. The assertion on the wait returns early, so `check` never sees a window
// that did not settle.
TEST_P(WindowDefinitionOnScreen, ReadsBackAsDefined) {
  WindowDefinition definition;
  GetParam().define(definition);
  auto window = open_window(definition);
  ASSERT_TRUE(run_until([&] { return GetParam().settled(window->window()); }))
      << "the window manager never showed the window as defined; state: "
      << testing::PrintToString(atom_names(window->window(), "_NET_WM_STATE"));
  // Let the window manager finish what it does with a new window.
  run_for(100ms);
  GetParam().check(window->window());
}

// The row's name becomes part of the test's name, so it must be unique and made of ASCII letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Definitions, WindowDefinitionOnScreen, testing::ValuesIn(kCases),
                         [](const auto& test) { return std::string(test.param.name); });

// Nothing signals that a window was not mapped, so the test gives it a fixed time to appear
// wrongly. The table's cases run under the prefix "Definitions/", which lets these plain tests
// share the suite name without using its fixture.
TEST(WindowDefinitionOnScreen, HiddenWindowIsNeverMapped) {
  WindowDefinition definition;
  definition.visible = false;
  auto window = open_window(definition);
  run_for(300ms);
  EXPECT_FALSE(mapped(window->window()));
  EXPECT_FALSE(window->report(platform::WindowQuery::everything()).visible);
}

TEST(WindowDefinitionOnScreen, OwnerBecomesTheTransientParent) {
  // Declared before the owned window and therefore destroyed after it, so the parent outlives its
  // child.
  auto owner = open_window(WindowDefinition{});
  WindowDefinition definition;
  definition.label = "tool";
  auto owned = open_window(definition, owner->window());
  ASSERT_TRUE(run_until([&] { return managed(owned->window()); }));
  // The property holds a single X window id. Comparing the whole list proves both that the parent
  // is the right one and that nothing else is in it.
  EXPECT_EQ(cardinals(owned->window(), "WM_TRANSIENT_FOR", "WINDOW"),
            (std::vector<long>{static_cast<long>(x_window(owner->window()))}));
  // The relation runs one way: being an owner must not make a window transient itself.
  EXPECT_TRUE(cardinals(owner->window(), "WM_TRANSIENT_FOR", "WINDOW").empty());
}

}  // namespace
}  // namespace orvanta::webkit_backend
