/*
 * Drives GTK windows from outside and reads them back through Xlib, over the same X connection
 * that GDK uses. run_until is the centre: it turns the main loop so that GTK and WebKit can handle
 * what the X server sends, and the pointer helpers call it between events. GDK's default display
 * must be open and be an X11 one, and a window must be realised before its properties are read,
 * since until then x_window has no id to give.
 */
#include "gtk_test_support.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <gdk/gdkx.h>

#include <thread>

namespace orvanta::webkitgtk_test {
namespace {

Display* x_display() { return gdk_x11_display_get_xdisplay(gdk_display_get_default()); }

Atom atom(const char* name) { return XInternAtom(x_display(), name, False); }

// The items of a 32-bit property; Xlib hands them over as longs.
std::vector<long> property_items(GtkWindow* window, const char* property, Atom type) {
  Atom actual = None;
  int format = 0;
  unsigned long count = 0;
  unsigned long after = 0;
  unsigned char* data = nullptr;
  std::vector<long> items;
  // A property of another type is still a success for Xlib but comes with no items, so asking with
  // the wrong type reads as empty.
  if (XGetWindowProperty(x_display(), x_window(window), atom(property), 0, 1 << 20, False, type, &actual, &format,
                         &count, &after, &data) == Success &&
      data && format == 32) {
    const auto* values = reinterpret_cast<const long*>(data);
    items.assign(values, values + count);
  }
  // Xlib may hand over data even when the format is not the wanted one, so it is freed on every
  // path.
  if (data) XFree(data);
  return items;
}

}  // namespace

// The condition is tested before the time, so one that already holds succeeds without turning the
// loop. The iteration does not block: with nothing to do it sleeps 5 ms and looks again, where a
// blocking one could wait past the limit for an event that never comes.
bool run_until(const std::function<bool()>& condition, std::chrono::milliseconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (!condition()) {
    if (std::chrono::steady_clock::now() > end) return false;
    if (!g_main_context_iteration(nullptr, FALSE)) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

// The condition never holds, so the loop always runs for the whole time and the result means
// nothing.
void run_for(std::chrono::milliseconds time) {
  run_until([] { return false; }, time);
}

// Zero until the widget is realised, because only then does it have a GdkWindow.
unsigned long x_window(GtkWindow* window) {
  GdkWindow* surface = gtk_widget_get_window(GTK_WIDGET(window));
  return surface ? gdk_x11_window_get_xid(surface) : 0;
}

std::vector<std::string> atom_names(GtkWindow* window, const char* property) {
  std::vector<std::string> names;
  for (const long item : property_items(window, property, XA_ATOM)) {
    char* name = XGetAtomName(x_display(), static_cast<Atom>(item));
    if (name) names.emplace_back(name);
    XFree(name);
  }
  return names;
}

bool has_atom(GtkWindow* window, const char* property, const char* name) {
  for (const auto& found : atom_names(window, property)) {
    if (found == name) return true;
  }
  return false;
}

std::vector<long> cardinals(GtkWindow* window, const char* property, const char* type) {
  return property_items(window, property, atom(type));
}

// Any type is accepted, since text may be stored as STRING or UTF8_STRING; only the 8-bit format
// is required. The count is in bytes, and a NUL inside the value is kept.
std::string text_property(GtkWindow* window, const char* property) {
  Atom actual = None;
  int format = 0;
  unsigned long count = 0;
  unsigned long after = 0;
  unsigned char* data = nullptr;
  std::string text;
  if (XGetWindowProperty(x_display(), x_window(window), atom(property), 0, 1 << 16, False, AnyPropertyType, &actual,
                         &format, &count, &after, &data) == Success &&
      data && format == 8) {
    text.assign(reinterpret_cast<const char*>(data), count);
  }
  if (data) XFree(data);
  return text;
}

// Only fields whose flag is set mean anything, so a limit the window never gave stays empty and is
// not read as 0 by 0.
SizeHints size_hints(GtkWindow* window) {
  XSizeHints hints{};
  long supplied = 0;
  SizeHints read;
  if (!XGetWMNormalHints(x_display(), x_window(window), &hints, &supplied)) return read;
  if (hints.flags & PMinSize) read.min = {hints.min_width, hints.min_height};
  if (hints.flags & PMaxSize) read.max = {hints.max_width, hints.max_height};
  return read;
}

// Empty when the window says nothing about input, which is not the same as false.
std::optional<bool> accepts_input(GtkWindow* window) {
  XWMHints* hints = XGetWMHints(x_display(), x_window(window));
  std::optional<bool> input;
  if (hints && (hints->flags & InputHint)) input = hints->input != False;
  if (hints) XFree(hints);
  return input;
}

// Xlib allocates the two names separately, so each is copied and then freed on its own.
std::pair<std::string, std::string> window_class(GtkWindow* window) {
  XClassHint hint{};
  std::pair<std::string, std::string> names;
  if (XGetClassHint(x_display(), x_window(window), &hint)) {
    names = {hint.res_name ? hint.res_name : "", hint.res_class ? hint.res_class : ""};
    if (hint.res_name) XFree(hint.res_name);
    if (hint.res_class) XFree(hint.res_class);
  }
  return names;
}

int visual_depth(GtkWindow* window) {
  XWindowAttributes attributes{};
  return XGetWindowAttributes(x_display(), x_window(window), &attributes) ? attributes.depth : 0;
}

// The id is checked first because asking about window 0 is an X error. IsViewable also needs every
// ancestor mapped, so a window inside a frame that is not yet shown does not count.
bool mapped(GtkWindow* window) {
  XWindowAttributes attributes{};
  return x_window(window) && XGetWindowAttributes(x_display(), x_window(window), &attributes) &&
         attributes.map_state == IsViewable;
}

// The attributes' own x and y are relative to the parent, which may be the window manager's frame,
// so the client area's corner is translated to the root window instead.
ClientBox client_box(GtkWindow* window) {
  XWindowAttributes attributes{};
  ClientBox box;
  if (!XGetWindowAttributes(x_display(), x_window(window), &attributes)) return box;
  Window child = None;
  XTranslateCoordinates(x_display(), x_window(window), DefaultRootWindow(x_display()), 0, 0, &box.x, &box.y, &child);
  box.width = attributes.width;
  box.height = attributes.height;
  return box;
}

// The loop is not run after the release, so the caller must run it before expecting the click's
// effect.
void click_at(int root_x, int root_y) {
  Display* display = x_display();
  // GTK sees the pointer arrive, then a press and a release as a hand makes them.
  XTestFakeMotionEvent(display, -1, root_x, root_y, CurrentTime);
  XFlush(display);
  run_for(std::chrono::milliseconds(60));
  XTestFakeButtonEvent(display, 1, True, CurrentTime);
  XFlush(display);
  run_for(std::chrono::milliseconds(60));
  XTestFakeButtonEvent(display, 1, False, CurrentTime);
  XFlush(display);
}

void click(GtkWidget* widget) {
  GtkAllocation allocation{};
  gtk_widget_get_allocation(widget, &allocation);
  int x = 0;
  int y = 0;
  // A widget without a window of its own is placed in its parent's window.
  gdk_window_get_origin(gtk_widget_get_window(widget), &x, &y);
  // With the parent's window at x 100 and a widget 60 wide placed at 20 in it, the click lands at
  // 100 + 20 + 30 = 150.
  click_at(x + allocation.x + allocation.width / 2, y + allocation.y + allocation.height / 2);
}

// Starts from where the pointer really is. The product is taken before the division, so the last
// step lands exactly on the goal: from 100 to 200 in four steps gives 125, 150, 175 and 200. With
// steps at 0 the pointer stays where it is.
void move_pointer(int root_x, int root_y, int steps) {
  Display* display = x_display();
  Window root = None;
  Window child = None;
  int from_x = 0;
  int from_y = 0;
  int window_x = 0;
  int window_y = 0;
  unsigned mask = 0;
  XQueryPointer(display, DefaultRootWindow(display), &root, &child, &from_x, &from_y, &window_x, &window_y, &mask);
  for (int step = 1; step <= steps; ++step) {
    XTestFakeMotionEvent(display, -1, from_x + (root_x - from_x) * step / steps,
                         from_y + (root_y - from_y) * step / steps, CurrentTime);
    XFlush(display);
    run_for(std::chrono::milliseconds(30));
  }
}

// The X server keeps the button down until it is told otherwise, so each press needs a matching
// release or later input becomes a drag.
void press_button(bool down) {
  XTestFakeButtonEvent(x_display(), 1, down ? True : False, CurrentTime);
  XFlush(x_display());
  run_for(std::chrono::milliseconds(60));
}

// Control goes down before the key and up after it, so the key arrives with the modifier and
// nothing stays held. Only the key's code is sent, without Shift, so a name that needs Shift gives
// the unshifted key. The caller has to run the loop afterwards.
void press_key(const char* keysym, bool control) {
  Display* display = x_display();
  const KeyCode control_key = XKeysymToKeycode(display, XStringToKeysym("Control_L"));
  const KeyCode key = XKeysymToKeycode(display, XStringToKeysym(keysym));
  if (control) XTestFakeKeyEvent(display, control_key, True, CurrentTime);
  XTestFakeKeyEvent(display, key, True, CurrentTime);
  XTestFakeKeyEvent(display, key, False, CurrentTime);
  if (control) XTestFakeKeyEvent(display, control_key, False, CurrentTime);
  XFlush(display);
}

}  // namespace orvanta::webkitgtk_test
