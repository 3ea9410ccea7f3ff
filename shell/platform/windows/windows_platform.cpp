// The Windows backend behind the platform seam: the thread's message loop, the shell's known
// folders, and WebView2 for web views. Before any web view exists it checks that a WebView2 runtime
// is available to the user, and tells the user how to get one when it is not.

#include "platform/platform.h"
#include "platform/windows/known_folders.h"
#include "platform/windows/task_dialog.h"
#include "platform/windows/webview2_runtime.h"
#include "platform/windows/win32_event_loop.h"
#include "platform/windows/window_menus.h"

namespace orvanta::platform {
namespace {

class WindowsPlatform final : public Platform {
 public:
  EventLoop& event_loop() override { return loop_; }
  const BaseFolderSource& folders() const override { return folders_; }

  // The runtime check comes before any web view exists; building the window and its WebView2
  // web view from the request is the next step of this backend.
  void create_window(WindowRequest, std::function<void(Result<void>)> done) override {
    auto runtime = windows_backend::check_webview2_runtime();
    if (!runtime) return done(make_error(runtime.error()));
    if (!runtime->available) {
      windows_backend::show_message_dialog(windows_backend::DialogKind::Error,
                                           windows_backend::missing_runtime_content());
      return done(make_error("Could not find the WebView2 Runtime."));
    }
    done(make_error("windows with WebView2 web views are not built yet (WebView2 runtime " +
                    runtime->version + " found)"));
  }

  void on_window_destroyed(std::function<void(const std::string&)> handler) override {
    on_destroyed_ = std::move(handler);
  }

  // Windows that report events and close requests arrive with the WebView2 backend.
  void on_window_event(std::function<void(const WindowEvent&)>) override {}
  void on_close_requested(std::function<bool(const std::string&)>) override {}
  void watch_close_requests(const std::string&, bool) override {}
  // No window exists on this platform yet, so there is nothing to ask or change.
  void query_window(const std::string&, WindowQuery,
                    std::function<void(Result<WindowReport>)> done) override {
    done(make_error("window queries are not supported on this platform yet"));
  }

  void set_maximized(const std::string&, bool, std::function<void(Result<void>)> done) override {
    done(make_error("internal_toggle_maximize is not supported on this platform yet"));
  }

  void toggle_devtools(const std::string&, std::function<void(Result<void>)> done) override {
    done(make_error("internal_toggle_devtools is not supported on this platform yet"));
  }

  void shutdown() override {}

  // ---- Menus: drawn by window_menus.cpp on the window that bears the label. ----
  bool shows_menus() const override { return true; }

  void set_window_menu(const std::string& label, std::shared_ptr<const MenuNode> menu,
                       std::function<void(Result<void>)> done) override {
    const HWND window = window_handle(label);
    if (!window) return done(make_error("window not found"));
    done(menus_.set_window_menu(label, window, *menu));
  }

  void popup_menu(const std::string& label, std::shared_ptr<const MenuNode> menu,
                  std::optional<PhysicalPosition> at, std::function<void(Result<void>)> done) override {
    const HWND window = window_handle(label);
    if (!window) return done(make_error("window not found"));
    std::optional<POINT> point;
    if (at) point = windows_backend::client_point(*at);
    done(menus_.popup(label, window, *menu, point));
  }

  void on_menu_item_activated(std::function<void(const std::string&, const std::string&)> handler) override {
    menus_.on_activated(std::move(handler));
  }

 private:
  // The window that bears the label. The windows this backend makes are kept with their web views;
  // until then no label names one. Each window's WM_COMMAND goes to menus_.handle_command, and
  // menus_.forget(window) runs when it is destroyed.
  HWND window_handle(const std::string&) const { return nullptr; }

  windows_backend::Win32EventLoop loop_;
  windows_backend::KnownFolders folders_;
  std::function<void(const std::string&)> on_destroyed_;
  windows_backend::WindowMenus menus_{[this] { loop_.request_exit(0); }};
};

}  // namespace

std::unique_ptr<Platform> make_platform(const PlatformOptions&) {
  return std::make_unique<WindowsPlatform>();
}

}  // namespace orvanta::platform
