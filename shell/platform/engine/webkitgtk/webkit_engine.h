/*
 * Keeps the program's windows in one list and reports what happens to them through four stored
 * handlers. Calls on an existing window name it by its label and give their outcome to a done
 * callback. Signals take the other way: the window's own handlers call close_requested,
 * window_destroyed or report, which stand between GTK and the handlers set here.
 */
#pragma once
// Windows and web views of the WebKitGTK backend: each window is a GtkWindow holding one
// WebKitWebView, in the UI process; pages run in WebKit's web processes.

#include <webkit2/webkit2.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <list>
#include <map>
#include <memory>
#include <string>

#include "platform/engine/webkitgtk/glib_event_loop.h"
#include "platform/platform.h"

namespace orvanta::webkit_backend {

struct NativeWindow;
struct ShellWindowHandlers;
class WebContexts;

class WebKitEngine {
 public:
  WebKitEngine(GlibEventLoop& loop, platform::PlatformOptions options);
  // Has to stay out of line: destroying the unique_ptr members needs the full NativeWindow and
  // WebContexts, which are only declared here.
  ~WebKitEngine();
  WebKitEngine(const WebKitEngine&) = delete;
  WebKitEngine& operator=(const WebKitEngine&) = delete;

  void create_window(platform::WindowRequest request, std::function<void(Result<void>)> done);
  // One slot, not a list: setting a handler replaces the one before. The other handler setters
  // work the same way.
  void on_window_destroyed(std::function<void(const std::string&)> handler) {
    on_destroyed_ = std::move(handler);
  }
  void on_window_event(std::function<void(const platform::WindowEvent&)> handler) {
    on_window_event_ = std::move(handler);
  }
  void on_close_requested(std::function<bool(const std::string&)> handler) {
    on_close_requested_ = std::move(handler);
  }
  void query_window(const std::string& label, platform::WindowQuery query,
                    std::function<void(Result<platform::WindowReport>)> done);
  void set_maximized(const std::string& label, bool maximized, std::function<void(Result<void>)> done);
  void toggle_devtools(const std::string& label, std::function<void(Result<void>)> done);
  void set_window_menu(const std::string& label, std::shared_ptr<const MenuNode> menu,
                       std::function<void(Result<void>)> done);
  void popup_menu(const std::string& label, std::shared_ptr<const MenuNode> menu,
                  std::optional<PhysicalPosition> at, std::function<void(Result<void>)> done);
  void on_menu_item_activated(std::function<void(const std::string&, const std::string&)> handler) {
    on_menu_item_ = std::move(handler);
  }
  void shutdown();

  // Signals of the windows, reported by their handlers.
  bool close_requested(NativeWindow& window);
  void window_destroyed(NativeWindow& window);
  // With no handler set the event is dropped, not kept for a later one.
  void report(const platform::WindowEvent& event) {
    if (on_window_event_) on_window_event_(event);
  }
  GlibEventLoop& loop() { return loop_; }
  const platform::PlatformOptions& options() const { return options_; }

 private:
  NativeWindow* find(const std::string& label);
  ShellWindowHandlers window_handlers(NativeWindow& window);
  void serve_scheme(WebKitURISchemeRequest* request);
  void page_finished(NativeWindow& window);
  void window_ready(NativeWindow& window);

  // Borrowed, so the loop must outlive the engine. WebKitPlatform declares its loop before its
  // engine, which destroys the engine first.
  GlibEventLoop& loop_;
  platform::PlatformOptions options_;
  bool toolkit_ready_ = false;
  std::optional<std::filesystem::path> extension_folder_;
  std::unique_ptr<WebContexts> contexts_;
  // Owns the windows. Each is allocated on its own, so a NativeWindow reference stays valid while
  // other windows are added or removed.
  std::list<std::unique_ptr<NativeWindow>> windows_;
  std::function<void(const std::string&)> on_destroyed_;
  std::function<void(const platform::WindowEvent&)> on_window_event_;
  std::function<bool(const std::string&)> on_close_requested_;
  std::function<void(const std::string&, const std::string&)> on_menu_item_;
};

}  // namespace orvanta::webkit_backend
