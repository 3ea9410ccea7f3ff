#pragma once
// What the GTK window tests share: running the main loop until something holds, and reading a
// window's X properties back as the window manager and other programs see them.

#include <gtk/gtk.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace orvanta::webkitgtk_test {

// Runs the default main context until the condition holds or the time is up; answers the condition.
bool run_until(const std::function<bool()>& condition,
               std::chrono::milliseconds limit = std::chrono::milliseconds(5000));
// Runs the main context for a while, for things that must not happen.
void run_for(std::chrono::milliseconds time);

unsigned long x_window(GtkWindow* window);

// Atom names in a property of atoms (_NET_WM_STATE, _NET_WM_ALLOWED_ACTIONS).
std::vector<std::string> atom_names(GtkWindow* window, const char* property);
bool has_atom(GtkWindow* window, const char* property, const char* atom);
// 32-bit items of a property (CARDINAL, WINDOW), empty when the window has none.
std::vector<long> cardinals(GtkWindow* window, const char* property, const char* type);
std::string text_property(GtkWindow* window, const char* property);

struct SizeHints {
  std::optional<std::pair<int, int>> min;
  std::optional<std::pair<int, int>> max;
};
SizeHints size_hints(GtkWindow* window);
std::optional<bool> accepts_input(GtkWindow* window);  // WM_HINTS' input field
std::pair<std::string, std::string> window_class(GtkWindow* window);
int visual_depth(GtkWindow* window);
bool mapped(GtkWindow* window);
// The client area's place on the root window and its size, as X has it.
struct ClientBox {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};
ClientBox client_box(GtkWindow* window);

// Real input through the X server (XTest), as a user's: it honours grabs and focus.
void click_at(int root_x, int root_y);
void click(GtkWidget* widget);  // in the middle of the widget
// The pointer moved to a point in steps, and the first button pressed or let go where it is.
void move_pointer(int root_x, int root_y, int steps = 1);
void press_button(bool down);
// A key by its keysym name ("o", "Escape"), with Control held when asked.
void press_key(const char* keysym, bool control = false);

}  // namespace orvanta::webkitgtk_test
