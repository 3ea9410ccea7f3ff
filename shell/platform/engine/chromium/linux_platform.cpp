// The Linux backend behind the platform seam: an Asio loop on the main thread, XDG folders, and
// Chromium over the DevTools pipe for windows and web views.

#include "platform/engine/chromium/asio_event_loop.h"
#include "platform/engine/chromium/chromium_engine.h"
#include "platform/os/linux/xdg_folders.h"
#include "platform/platform.h"

namespace orvanta::platform {
namespace {

class LinuxPlatform final : public Platform {
 public:
  explicit LinuxPlatform(const PlatformOptions& options)
      : folders_(linux_backend::XdgFolders::from_process()), engine_(loop_.io(), options) {}

  EventLoop& event_loop() override { return loop_; }
  const BaseFolderSource& folders() const override { return folders_; }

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

  void watch_close_requests(const std::string& label, bool watch) override {
    engine_.watch_close_requests(label, watch);
  }

  void query_window(const std::string& label, WindowQuery query,
                    std::function<void(Result<WindowReport>)> done) override {
    engine_.query_window(label, query, std::move(done));
  }

  void set_maximized(const std::string& label, bool maximized,
                     std::function<void(Result<void>)> done) override {
    engine_.set_maximized(label, maximized, std::move(done));
  }

  // The DevTools protocol has no command that opens or closes the browser's developer tools.
  void toggle_devtools(const std::string&, std::function<void(Result<void>)> done) override {
    done(make_error("internal_toggle_devtools is not supported on this platform"));
  }

  // The engine's application window has no native menu bar or popup that the program can drive,
  // so this platform offers no menus.

  void shutdown() override { engine_.shutdown(); }

 private:
  linux_backend::AsioEventLoop loop_;
  linux_backend::XdgFolders folders_;
  linux_backend::ChromiumEngine engine_;
};

}  // namespace

std::unique_ptr<Platform> make_platform(const PlatformOptions& options) {
  return std::make_unique<LinuxPlatform>(options);
}

}  // namespace orvanta::platform
