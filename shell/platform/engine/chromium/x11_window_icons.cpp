#include "platform/engine/chromium/x11_window_icons.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <asio/posix/stream_descriptor.hpp>
#include <asio/steady_timer.hpp>
#include <chrono>
#include <cstdlib>
#include <map>
#include <optional>
#include <vector>

#include "platform/engine/chromium/net_wm_icon.h"

namespace orvanta::linux_backend {
namespace {

using Cardinals = std::shared_ptr<const std::vector<unsigned long>>;

// The browser's window appears before its builder is done; the tries only cover a slow display.
constexpr int kFindAttempts = 20;
constexpr auto kFindInterval = std::chrono::milliseconds(100);
// Client windows are children of the root, or of a window manager's frame, rarely deeper.
constexpr int kSearchDepth = 3;

// Windows vanish while they are looked at; Xlib's default handler would end the program for that.
int ignore_error(::Display*, XErrorEvent*) {
  return 0;
}
int quiet_io_error(::Display*) {
  return 0;
}

}  // namespace

class X11WindowIcons::Connection : public std::enable_shared_from_this<Connection> {
 public:
  Connection(asio::io_context& io, ::Display* display)
      : io_(io),
        display_(display),
        events_(io, XConnectionNumber(display)),
        net_wm_icon_(XInternAtom(display, "_NET_WM_ICON", False)),
        net_wm_pid_(XInternAtom(display, "_NET_WM_PID", False)) {
    // Without this, a display that goes away (the X server ends) would end the program too.
    XSetIOErrorExitHandler(
        display_, [](::Display*, void* self) { static_cast<Connection*>(self)->lost_ = true; },
        this);
  }

  ~Connection() {
    events_.cancel();
    events_.release();  // the descriptor belongs to the display
    if (!lost_) XCloseDisplay(display_);
  }

  void start() { wait_for_events(); }

  void find(pid_t browser, const std::string& marker, Cardinals icon, int attempt) {
    if (lost_) return;
    if (const auto window = search(XDefaultRootWindow(display_), browser, marker, 0)) {
      adopt(*window, std::move(icon));
    } else if (attempt + 1 < kFindAttempts) {
      auto timer = std::make_shared<asio::steady_timer>(io_, kFindInterval);
      timer->async_wait(
          [self = weak_from_this(), timer, browser, marker, icon, attempt](std::error_code error) {
            if (const auto connection = self.lock(); connection && !error)
              connection->find(browser, marker, icon, attempt + 1);
          });
    }
    handle_queued_events();
  }

  Cardinals cardinals_for(const WindowIcon& icon) {
    if (icon.rgba.data() != converted_from_ || !converted_) {
      auto cardinals = net_wm_icon_cardinals(icon);
      converted_ =
          cardinals
              ? std::make_shared<const std::vector<unsigned long>>(std::move(cardinals).value())
              : nullptr;
      converted_from_ = icon.rgba.data();
    }
    return converted_;
  }

 private:
  struct Kept {
    Cardinals icon;
    int own_writes = 0;  // our writes whose notices are still to come
  };

  std::optional<Window> search(Window parent, pid_t browser, const std::string& marker, int depth) {
    Window root = 0, grandparent = 0, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display_, parent, &root, &grandparent, &children, &count)) return std::nullopt;
    const std::vector<Window> found(children, children + count);
    if (children) XFree(children);
    for (const Window child : found) {
      if (is_browser_window(child, browser, marker)) return child;
    }
    if (depth + 1 >= kSearchDepth) return std::nullopt;
    for (const Window child : found) {
      if (auto window = search(child, browser, marker, depth + 1)) return window;
    }
    return std::nullopt;
  }

  bool is_browser_window(Window window, pid_t browser, const std::string& marker) {
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    const bool has_pid = XGetWindowProperty(display_, window, net_wm_pid_, 0, 1, False, XA_CARDINAL,
                                            &type, &format, &count, &after, &data) == Success &&
                         data && format == 32 && count == 1;
    const bool same_pid =
        has_pid && *reinterpret_cast<unsigned long*>(data) == static_cast<unsigned long>(browser);
    if (data) XFree(data);
    if (!same_pid) return false;
    XClassHint hint{};
    if (!XGetClassHint(display_, window, &hint)) return false;
    const bool named =
        hint.res_name && std::string(hint.res_name).find(marker) != std::string::npos;
    if (hint.res_name) XFree(hint.res_name);
    if (hint.res_class) XFree(hint.res_class);
    return named;
  }

  void adopt(Window window, Cardinals icon) {
    // Watch first, so the browser's next write cannot slip between our write and the watching.
    XSelectInput(display_, window, PropertyChangeMask | StructureNotifyMask);
    kept_[window] = Kept{std::move(icon), 0};
    write_icon(window);
  }

  void write_icon(Window window) {
    auto& kept = kept_[window];
    const auto& cardinals = *kept.icon;
    XChangeProperty(display_, window, net_wm_icon_, XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(cardinals.data()),
                    static_cast<int>(cardinals.size()));
    ++kept.own_writes;
    XFlush(display_);
  }

  void wait_for_events() {
    events_.async_wait(asio::posix::stream_descriptor::wait_read,
                       [self = weak_from_this()](std::error_code error) {
                         const auto connection = self.lock();
                         if (!connection || error || connection->lost_) return;
                         connection->handle_queued_events();
                         if (!connection->lost_) connection->wait_for_events();
                       });
  }

  // Replies to our own requests may bring events into Xlib's queue without the socket becoming
  // readable again, so the queue is emptied after every piece of work.
  void handle_queued_events() {
    while (!lost_ && XPending(display_) > 0) {
      XEvent event;
      XNextEvent(display_, &event);
      if (event.type == DestroyNotify) {
        kept_.erase(event.xdestroywindow.window);
      } else if (event.type == PropertyNotify && event.xproperty.atom == net_wm_icon_) {
        const auto kept = kept_.find(event.xproperty.window);
        if (kept == kept_.end()) continue;
        // Notices come in the order the server applied the writes: once ours are all seen, any
        // further notice is the browser's, and the icon is put back.
        if (kept->second.own_writes > 0) {
          --kept->second.own_writes;
        } else {
          write_icon(event.xproperty.window);
        }
      }
    }
  }

  asio::io_context& io_;
  ::Display* display_;
  asio::posix::stream_descriptor events_;
  Atom net_wm_icon_;
  Atom net_wm_pid_;
  std::map<Window, Kept> kept_;
  const void* converted_from_ = nullptr;
  Cardinals converted_;
  bool lost_ = false;
};

std::unique_ptr<X11WindowIcons> X11WindowIcons::open(asio::io_context& io) {
  const char* name = std::getenv("DISPLAY");
  if (!name || !*name) return nullptr;
  XSetErrorHandler(ignore_error);
  XSetIOErrorHandler(quiet_io_error);
  ::Display* display = XOpenDisplay(name);
  if (!display) return nullptr;
  auto connection = std::make_shared<Connection>(io, display);
  connection->start();
  return std::unique_ptr<X11WindowIcons>(new X11WindowIcons(std::move(connection)));
}

X11WindowIcons::X11WindowIcons(std::shared_ptr<Connection> connection)
    : connection_(std::move(connection)) {}

X11WindowIcons::~X11WindowIcons() = default;

void X11WindowIcons::keep(pid_t browser, const std::string& marker, const WindowIcon& icon) {
  auto cardinals = connection_->cardinals_for(icon);
  if (!cardinals) return;
  connection_->find(browser, marker, std::move(cardinals), 0);
}

}  // namespace orvanta::linux_backend
