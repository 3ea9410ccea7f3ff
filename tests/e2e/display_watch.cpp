/*
 * Watches an X display through a connection of its own, counting icon writes per window and acting
 * on windows as a window manager or a user would. Counts and title marks change only while
 * handle_events drains the queue, which until does before each test of its condition, so the
 * counters are current only as of the last drain. Titles, owners and icons are instead read from
 * the server at the moment of the call.
 */
#include "display_watch.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <poll.h>

#include <vector>

namespace orvanta::e2e {

// A failed connection leaves display_ null and the atoms unset, so callers must check that the
// watch opened before using the other methods, which pass display_ straight to Xlib.
DisplayWatch::DisplayWatch(const std::string& display) : display_(XOpenDisplay(display.c_str())) {
  if (!display_) return;
  // Short-lived windows of the browser vanish while they are looked at; that is no failure.
  XSetErrorHandler([](::Display*, XErrorEvent*) { return 0; });
  icon_ = XInternAtom(display_, "_NET_WM_ICON", False);
  name_ = XInternAtom(display_, "_NET_WM_NAME", False);
  pid_ = XInternAtom(display_, "_NET_WM_PID", False);
  utf8_ = XInternAtom(display_, "UTF8_STRING", False);
  // This mask on the root reports its direct children only, so windows nested deeper, or created
  // before this point, never enter icon_writes_.
  XSelectInput(display_, XDefaultRootWindow(display_), SubstructureNotifyMask);
  XFlush(display_);
}

DisplayWatch::~DisplayWatch() {
  if (display_) XCloseDisplay(display_);
}

// The condition is tested at least once, even with a limit of zero, and always after pending
// events have been handled.
bool DisplayWatch::until(const std::function<bool()>& done, std::chrono::seconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (true) {
    handle_events();
    if (done()) return true;
    if (std::chrono::steady_clock::now() >= deadline) return false;
    // The wait ends after 100 ms even without events, so the deadline is checked and a condition
    // that depends on something other than X events is tested again.
    pollfd entry{XConnectionNumber(display_), POLLIN, 0};
    ::poll(&entry, 1, 100);
  }
}

void DisplayWatch::handle_events() {
  while (XPending(display_) > 0) {
    XEvent event;
    XNextEvent(display_, &event);
    if (event.type == CreateNotify) {
      // Property notices must be asked for window by window. The emplace below starts the count at
      // zero and leaves an existing entry alone.
      XSelectInput(display_, event.xcreatewindow.window, PropertyChangeMask);
      icon_writes_.emplace(event.xcreatewindow.window, 0);
    } else if (event.type == PropertyNotify && icon_writes_.count(event.xproperty.window)) {
      const WindowId window = event.xproperty.window;
      if (event.xproperty.atom == icon_) ++icon_writes_[window];
      // Notices come in the order of the writes, so a title read now is at least as new as this
      // notice, and the icon writes counted so far came before it.
      if (event.xproperty.atom == name_ && !marked_title_.empty() && !titled_at_.count(window) &&
          text(window, name_) == marked_title_) {
        // Recorded once per window, at the first sight of the marked title. With 2 icon writes
        // before it and 5 in the end, icon_writes_since_title gives 3.
        titled_at_[window] = icon_writes_[window];
      }
    }
  }
}

// Entries are not removed when windows vanish; reading such a window gives an empty text. An empty
// title would therefore match them and untitled windows too.
std::optional<DisplayWatch::WindowId> DisplayWatch::window_titled(const std::string& title) {
  for (const auto& [window, writes] : icon_writes_) {
    if (text(window, name_) == title) return window;
  }
  return std::nullopt;
}

// Gives 0 when the property is missing or does not hold exactly one value.
pid_t DisplayWatch::owner(WindowId window) {
  const auto pid = cardinals(window, pid_);
  return pid.size() == 1 ? static_cast<pid_t>(pid[0]) : 0;
}

std::vector<unsigned long> DisplayWatch::icon(WindowId window) {
  return cardinals(window, icon_);
}

void DisplayWatch::write_icon(WindowId window, const std::vector<unsigned long>& property) {
  // With format 32 Xlib takes an array of longs, one per value even where a long has 64 bits, so
  // the vector passes unchanged and its size counts values, not bytes. On a watched window this
  // write is counted like the program's own.
  XChangeProperty(display_, window, icon_, XA_CARDINAL, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(property.data()),
                  static_cast<int>(property.size()));
  XFlush(display_);
}

// Sends the message a window manager sends for its close button: the window's owner is asked and
// decides what to do, rather than having its window destroyed.
void DisplayWatch::ask_to_close(WindowId window) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display_, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(display_, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  XSendEvent(display_, window, False, NoEventMask, &event);
  XFlush(display_);
}

// Keys are joined by plus signs, modifiers first: "ctrl+shift+i" becomes Control_L, Shift_L and i,
// pressed in that order and released in reverse, so the modifiers are still down when the last key
// goes down.
void DisplayWatch::press_keys(WindowId window, const std::string& keys) {
  XSetInputFocus(display_, window, RevertToParent, CurrentTime);
  // The fake key events go to whichever window has the focus, so the focus request is completed
  // first.
  XSync(display_, False);
  std::vector<KeyCode> held;
  std::size_t start = 0;
  while (start <= keys.size()) {
    const std::size_t plus = keys.find('+', start);
    std::string name = keys.substr(start, plus == std::string::npos ? std::string::npos : plus - start);
    if (name == "ctrl") name = "Control_L";
    if (name == "shift") name = "Shift_L";
    if (name == "alt") name = "Alt_L";
    held.push_back(XKeysymToKeycode(display_, XStringToKeysym(name.c_str())));
    if (plus == std::string::npos) break;
    start = plus + 1;
  }
  for (const KeyCode key : held) XTestFakeKeyEvent(display_, key, True, CurrentTime);
  for (auto key = held.rbegin(); key != held.rend(); ++key) XTestFakeKeyEvent(display_, *key, False, CurrentTime);
  XFlush(display_);
}

void DisplayWatch::move_pointer(int x, int y) {
  // Screen -1 means the one the pointer is on now.
  XTestFakeMotionEvent(display_, -1, x, y, CurrentTime);
  XSync(display_, False);
}

int DisplayWatch::icon_writes(WindowId window) const {
  const auto found = icon_writes_.find(window);
  return found == icon_writes_.end() ? 0 : found->second;
}

// No value means the marked title was never seen, which differs from 0, a title with no icon write
// after it.
std::optional<int> DisplayWatch::icon_writes_since_title(WindowId window) const {
  const auto found = titled_at_.find(window);
  if (found == titled_at_.end()) return std::nullopt;
  return icon_writes(window) - found->second;
}

std::vector<unsigned long> DisplayWatch::cardinals(WindowId window, unsigned long property) {
  Atom type = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  std::vector<unsigned long> values;
  if (XGetWindowProperty(display_, window, property, 0, 1 << 20, False, XA_CARDINAL, &type, &format,
                         &count, &after, &data) == Success &&
      data && format == 32) {
    // Xlib hands each 32-bit value over in a long, sign-extended; the property holds 32 bits.
    const auto* longs = reinterpret_cast<const unsigned long*>(data);
    // On a 64-bit system 0xFF000000 arrives as 0xFFFFFFFFFF000000; the mask restores it, so values
    // compare equal to what was written.
    for (unsigned long at = 0; at < count; ++at) values.push_back(longs[at] & 0xFFFFFFFFUL);
  }
  if (data) XFree(data);
  return values;
}

std::string DisplayWatch::text(WindowId window, unsigned long property) {
  Atom type = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  std::string value;
  // The length is in units of 4 bytes, so at most 4,096 bytes of text are read.
  if (XGetWindowProperty(display_, window, property, 0, 1024, False, utf8_, &type, &format, &count,
                         &after, &data) == Success &&
      data && format == 8) {
    value.assign(reinterpret_cast<const char*>(data), count);
  }
  if (data) XFree(data);
  return value;
}

}  // namespace orvanta::e2e
