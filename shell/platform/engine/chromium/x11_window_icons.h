#pragma once
// The default window icon on an X11 display: each application window of the browser carries it as
// the window manager's icon property (_NET_WM_ICON). Chromium writes that property itself, with the
// page's favicon, whenever the page's title or favicon changes; each window is therefore watched
// and gets its icon back after every such write. Where there is no X display (no DISPLAY, Wayland,
// a headless browser) nothing is done, and a failing display never stops the program.

#include <sys/types.h>

#include <memory>
#include <string>

#include <asio/io_context.hpp>

#include "context/default_window_icon.h"

namespace orvanta::linux_backend {

class X11WindowIcons {
 public:
  // Nothing when no X display can be opened.
  static std::unique_ptr<X11WindowIcons> open(asio::io_context& io);
  ~X11WindowIcons();
  X11WindowIcons(const X11WindowIcons&) = delete;
  X11WindowIcons& operator=(const X11WindowIcons&) = delete;

  // Gives the icon to the browser's top-level window whose class carries the launch page's marker,
  // and keeps it there. A window that cannot be found soon is left as the browser made it.
  void keep(pid_t browser, const std::string& marker, const WindowIcon& icon);

 private:
  class Connection;
  explicit X11WindowIcons(std::shared_ptr<Connection> connection);

  std::shared_ptr<Connection> connection_;
};

}  // namespace orvanta::linux_backend
