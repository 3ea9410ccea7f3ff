// The Windows backend behind the platform seam: the thread's message loop, the shell's known
// folders, and for each window a Win32 window filled by a WebView2 web view. Before the first web
// view exists it checks that a runtime is available, and tells the user how to get one when not.

#include <map>

#include "platform/platform.h"
#include "platform/engine/webview2/drop_targets.h"
#include "platform/os/win32/known_folders.h"
#include "platform/engine/webview2/native_window.h"
#include "platform/engine/webview2/shared_environments.h"
#include "platform/os/win32/shell_calls.h"
#include "platform/engine/webview2/taskbar_button.h"
#include "platform/engine/webview2/webview2_provider.h"
#include "platform/engine/webview2/webview_host.h"
#include "platform/engine/webview2/win32_event_loop.h"
#include "platform/engine/webview2/window_menus.h"

namespace orvanta::platform {
namespace {

using windows_backend::NativeWindow;
using windows_backend::WebViewHost;

std::shared_ptr<windows_backend::WebView2Provider> provider_from(const PlatformOptions& options) {
  if (auto hooks = std::dynamic_pointer_cast<windows_backend::WindowsHooks>(options.hooks); hooks && hooks->webview2) {
    return hooks->webview2;
  }
  return windows_backend::installed_webview2();
}

class WindowsPlatform final : public Platform, public NativeMenus {
 public:
  explicit WindowsPlatform(const PlatformOptions& options)
      : webview2_(std::make_shared<windows_backend::SharedEnvironments>(provider_from(options), loop_)) {}
  ~WindowsPlatform() override { shutdown(); }

  EventLoop& event_loop() override { return loop_; }
  const BaseFolderSource& folders() const override { return folders_; }

  void create_window(WindowRequest request, std::function<void(Result<void>)> done) override {
    if (!runtime_checked_) {
      if (auto available = webview2_->check_available(); !available) return done(available);
      runtime_checked_ = true;
      // Before the first window, so that its taskbar button is the program's.
      windows_backend::use_app_user_model_id(request.app_identifier);
    }
    const std::string label = request.definition.label;
    if (windows_.contains(label)) return done(make_error("a window with the label " + label + " already exists"));
    HWND owner = nullptr;
    if (const auto& parent = request.definition.parent) {
      const OpenWindow* open = find(*parent);
      if (!open) return done(make_error("window not found"));
      owner = open->window->handle();
    }
    auto shared_request = std::make_shared<const WindowRequest>(std::move(request));
    auto window = NativeWindow::create(shared_request->definition, shared_request->icon, window_events(label), owner);
    if (!window) return done(make_error(window.error()));
    OpenWindow& open = windows_[label];
    open.window = std::move(*window);
    open.handle = open.window->handle();
    open.window->set_command_handler([this, handle = open.handle](WPARAM wparam, LPARAM lparam) {
      return menus_.handle_command(handle, wparam, lparam);
    });
    open.webview = WebViewHost::create(*webview2_, loop_, open.window->handle(), shared_request,
                                       [this, label, done = std::move(done)](Result<void> made) {
                                         // A window whose web view failed goes, so nothing half-made stays.
                                         const auto found = windows_.find(label);
                                         if (made && found != windows_.end()) {
                                           found->second.made = true;
                                           web_view_ready(label, found->second);
                                         } else {
                                           forget(label);
                                         }
                                         done(std::move(made));
                                       });
  }

  void on_window_destroyed(std::function<void(const std::string&)> handler) override {
    on_destroyed_ = std::move(handler);
  }
  void on_window_event(std::function<void(const WindowEvent&)> handler) override { on_event_ = std::move(handler); }
  void on_close_requested(std::function<bool(const std::string&)> handler) override {
    on_close_requested_ = std::move(handler);
  }
  // Every WM_CLOSE reaches the handler, so there is nothing to prepare.
  void watch_close_requests(const std::string&, bool) override {}

  void query_window(const std::string& label, WindowQuery, std::function<void(Result<WindowReport>)> done) override {
    const OpenWindow* open = find(label);
    if (!open) return done(make_error("window not found"));
    done(open->window->report());
  }

  void set_maximized(const std::string& label, bool maximized, std::function<void(Result<void>)> done) override {
    const OpenWindow* open = find(label);
    if (!open) return done(make_error("window not found"));
    open->window->set_maximized(maximized);
    done({});
  }

  void toggle_devtools(const std::string& label, std::function<void(Result<void>)> done) override {
    const OpenWindow* open = find(label);
    if (!open) return done(make_error("webview not found"));
    done(open->webview->open_devtools());
  }

  // Web views close before their windows. The shell has stopped listening by now, so the windows
  // go without reports.
  void shutdown() override {
    on_destroyed_ = nullptr;
    on_event_ = nullptr;
    on_close_requested_ = nullptr;
    while (!windows_.empty()) forget(windows_.begin()->first);
  }

  // ---- Menus: drawn by window_menus.cpp on the window that bears the label. ----
  NativeMenus* menus() override { return this; }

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
  struct OpenWindow {
    std::unique_ptr<NativeWindow> window;
    std::shared_ptr<WebViewHost> webview;
    std::unique_ptr<windows_backend::DropOwnership> drops;  // when the shell owns the window's drops
    bool made = false;  // the shell learnt of the window, so it learns of its end
    HWND handle = nullptr;  // kept after the window is gone, for what was drawn for it
  };

  const OpenWindow* find(const std::string& label) const {
    const auto found = windows_.find(label);
    return found != windows_.end() && found->second.window && found->second.window->handle() ? &found->second
                                                                                                : nullptr;
  }

  // Once the web view exists: the shell takes its drops over, and the page the keyboard focus.
  void web_view_ready(const std::string& label, OpenWindow& open) {
    const WindowDefinition& definition = open.window->definition();
    if (definition.drag_drop_enabled) {
      open.drops = windows_backend::DropOwnership::take(open.handle, label, [this](const WindowEvent& event) {
        if (on_event_) on_event_(event);
      });
    }
    if (definition.visible && definition.focus && definition.focusable && GetForegroundWindow() == open.handle) {
      open.webview->focus_page();
    }
  }

  void focus_page(const std::string& label) {
    const auto found = windows_.find(label);
    if (found == windows_.end() || !found->second.webview || !found->second.window) return;
    if (found->second.window->definition().focusable) found->second.webview->focus_page();
  }

  windows_backend::NativeWindowEvents window_events(const std::string& label) {
    windows_backend::NativeWindowEvents events;
    // The web view follows its window from the start; pages hear of a window's events once the
    // shell knows the window.
    events.on_event = [this, label](const WindowEvent& event) {
      const auto found = windows_.find(label);
      if (found == windows_.end()) return;
      if (found->second.webview) {
        if (event.kind == WindowEvent::Kind::Resized || event.kind == WindowEvent::Kind::ScaleChanged) {
          found->second.webview->fit_to_parent();
        } else if (event.kind == WindowEvent::Kind::Moved) {
          found->second.webview->parent_moved();
        }
      }
      if (event.kind == WindowEvent::Kind::Focused) focus_page(label);
      if (found->second.made && on_event_) on_event_(event);
    };
    events.on_close_requested = [this, label] { return on_close_requested_ && on_close_requested_(label); };
    events.on_keyboard_focus = [this, label] { focus_page(label); };
    events.on_minimized_changed = [this, label](bool minimized) {
      const auto found = windows_.find(label);
      if (found != windows_.end() && found->second.webview) found->second.webview->set_minimized(minimized);
    };
    // As a terminating signal does on Linux: the loop ends with 0, and the windows go at shutdown.
    events.on_session_ending = [this] { loop_.request_exit(0); };
    // The runtime closes a web view whose parent window is destroyed, so the shell closes it (and
    // gives its drop targets back) first, while the windows inside still exist.
    events.on_destroying = [this, label] {
      const auto found = windows_.find(label);
      if (found == windows_.end()) return;
      found->second.drops.reset();
      if (found->second.webview) found->second.webview->close();
    };
    events.on_destroyed = [this, label] {
      // Runs inside DestroyWindow; the window's objects go once the message is handled.
      const auto found = windows_.find(label);
      const bool made = found != windows_.end() && found->second.made;
      loop_.post([this, label] { forget(label); });
      if (made && on_destroyed_) on_destroyed_(label);
    };
    return events;
  }

  void forget(const std::string& label) {
    const auto found = windows_.find(label);
    if (found == windows_.end()) return;
    OpenWindow open = std::move(found->second);
    windows_.erase(found);
    menus_.forget(open.handle);
    open.drops.reset();
    if (open.webview) open.webview->close();
    open.window.reset();
  }

  // WebView2 wants its thread in a single-threaded apartment, from before the first web view, and
  // taking drops over needs OLE there.
  windows_backend::OleGuard ole_;
  // The window that bears the label; each window's WM_COMMAND goes to menus_ first.
  HWND window_handle(const std::string& label) const {
    const OpenWindow* open = find(label);
    return open ? open->window->handle() : nullptr;
  }

  windows_backend::Win32EventLoop loop_;
  windows_backend::KnownFolders folders_;
  std::shared_ptr<windows_backend::WebView2Provider> webview2_;
  bool runtime_checked_ = false;
  std::map<std::string, OpenWindow> windows_;
  std::function<void(const std::string&)> on_destroyed_;
  std::function<void(const WindowEvent&)> on_event_;
  std::function<bool(const std::string&)> on_close_requested_;
  windows_backend::WindowMenus menus_{[this] { loop_.request_exit(0); }};
};

}  // namespace

std::unique_ptr<Platform> make_platform(const PlatformOptions& options) {
  return std::make_unique<WindowsPlatform>(options);
}

}  // namespace orvanta::platform
