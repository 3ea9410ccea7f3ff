#pragma once
// A second client on an X display, for tests: it watches every top-level window as it comes,
// counts the writes of each window's icon property (_NET_WM_ICON) and reads properties back.

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

struct _XDisplay;

namespace orvanta::e2e {

class DisplayWatch {
 public:
  using WindowId = unsigned long;  // an X window

  explicit DisplayWatch(const std::string& display);
  ~DisplayWatch();
  DisplayWatch(const DisplayWatch&) = delete;
  DisplayWatch& operator=(const DisplayWatch&) = delete;

  bool open() const { return display_ != nullptr; }

  // Handles the display's events until done() holds or the time is up; whether it held.
  bool until(const std::function<bool()>& done, std::chrono::seconds limit);

  // A top-level window that has the title now, if there is one.
  std::optional<WindowId> window_titled(const std::string& title);
  // The process that made the window, as it says (_NET_WM_PID); 0 when it does not say.
  pid_t owner(WindowId window);

  // The icon property: width, height, then one pixel per value (0xAARRGGBB).
  std::vector<unsigned long> icon(WindowId window);
  void write_icon(WindowId window, const std::vector<unsigned long>& property);
  int icon_writes(WindowId window) const;
  // Asks the window to close as a window manager does for its close button (WM_DELETE_WINDOW).
  void ask_to_close(WindowId window);

  // Gives the window the keyboard focus and presses the keys there through XTest, as a user's
  // hands would: "ctrl+shift+k" holds the modifiers named before the last key.
  void press_keys(WindowId window, const std::string& keys);
  // Moves the pointer to a point of the screen through XTest.
  void move_pointer(int x, int y);

  // From now on, the first time a window takes the title, its count of icon writes is noted.
  void mark_title(const std::string& title) { marked_title_ = title; }
  // The icon writes seen since the window took the marked title; none before it took it.
  std::optional<int> icon_writes_since_title(WindowId window) const;

 private:
  void handle_events();
  std::vector<unsigned long> cardinals(WindowId window, unsigned long property);
  std::string text(WindowId window, unsigned long property);

  _XDisplay* display_;
  unsigned long icon_ = 0, name_ = 0, pid_ = 0, utf8_ = 0;  // atoms
  std::map<WindowId, int> icon_writes_;
  std::map<WindowId, int> titled_at_;
  std::string marked_title_;
};

}  // namespace orvanta::e2e
