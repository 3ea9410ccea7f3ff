// The WebKitGTK backend behind the platform seam: the program's own GLib main loop, XDG folders,
// and GTK windows each holding a WebKitGTK web view in the process.

#include "platform/engine/webkitgtk/extension/document_messages.h"
#include "platform/engine/webkitgtk/glib_event_loop.h"
#include "platform/engine/webkitgtk/webkit_engine.h"
#include "platform/os/linux/xdg_folders.h"
#include "platform/platform.h"

namespace orvanta::platform {
namespace {

class WebKitPlatform final : public Platform, public NativeMenus {
 public:
  explicit WebKitPlatform(const PlatformOptions& options)
      : folders_(linux_backend::XdgFolders::from_process()), engine_(loop_, options) {}

  EventLoop& event_loop() override { return loop_; }
  const BaseFolderSource& folders() const override { return folders_; }

  // The schemes are WebKit's own custom schemes, and the port is the web process extension's.
  PageAddressing page_addressing() const override {
    const std::string port = std::string("window.") + webkit_backend::document_messages::kPortProperty;
    return {true, port, port + " && " + port + ".takeToken()"};
  }

  void create_window(WindowRequest request, std::function<void(Result<void>)> done) override {
    engine_.create_window(std::move(request), std::move(done));
  }
  void on_window_destroyed(std::function<void(const std::string&)> handler) override {
    engine_.on_window_destroyed(std::move(handler));
  }
  void on_window_event(std::function<void(const WindowEvent&)> handler) override {
    engine_.on_window_event(std::move(handler));
  }
  void on_close_requested(std::function<bool(const std::string&)> handler) override {
    engine_.on_close_requested(std::move(handler));
  }
  // GTK asks before every close (delete-event): nothing needs preparing.
  void watch_close_requests(const std::string&, bool) override {}
  void query_window(const std::string& label, WindowQuery query,
                    std::function<void(Result<WindowReport>)> done) override {
    engine_.query_window(label, query, std::move(done));
  }
  void set_maximized(const std::string& label, bool maximized,
                     std::function<void(Result<void>)> done) override {
    engine_.set_maximized(label, maximized, std::move(done));
  }
  void toggle_devtools(const std::string& label, std::function<void(Result<void>)> done) override {
    engine_.toggle_devtools(label, std::move(done));
  }
  // GTK draws menu bars and popups from the menu model.
  NativeMenus* menus() override { return this; }
  void set_window_menu(const std::string& label, std::shared_ptr<const MenuNode> menu,
                       std::function<void(Result<void>)> done) override {
    engine_.set_window_menu(label, std::move(menu), std::move(done));
  }
  void popup_menu(const std::string& label, std::shared_ptr<const MenuNode> menu,
                  std::optional<PhysicalPosition> at, std::function<void(Result<void>)> done) override {
    engine_.popup_menu(label, std::move(menu), at, std::move(done));
  }
  void on_menu_item_activated(std::function<void(const std::string&, const std::string&)> handler) override {
    engine_.on_menu_item_activated(std::move(handler));
  }

  void shutdown() override { engine_.shutdown(); }

 private:
  webkit_backend::GlibEventLoop loop_;
  linux_backend::XdgFolders folders_;
  webkit_backend::WebKitEngine engine_;
};

}  // namespace

std::unique_ptr<Platform> make_platform(const PlatformOptions& options) {
  return std::make_unique<WebKitPlatform>(options);
}

}  // namespace orvanta::platform
