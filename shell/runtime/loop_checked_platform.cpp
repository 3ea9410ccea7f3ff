#include "runtime/loop_checked_platform.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <thread>

namespace orvanta {
namespace {

// A window touched from another thread races the engine; the program stops where it happened.
void stop_off_the_loop(std::thread::id loop_thread, const char* call) {
  if (std::this_thread::get_id() == loop_thread) return;
  std::fprintf(stderr, "fatal: the platform's %s was called off the loop's thread\n", call);
  std::abort();
}

class LoopCheckedMenus final : public platform::NativeMenus {
 public:
  LoopCheckedMenus(std::thread::id loop_thread, platform::NativeMenus& menus)
      : loop_thread_(loop_thread), menus_(menus) {}

  void set_window_menu(const std::string& label, std::shared_ptr<const MenuNode> menu,
                       std::function<void(Result<void>)> done) override {
    stop_off_the_loop(loop_thread_, "set_window_menu");
    menus_.set_window_menu(label, std::move(menu), std::move(done));
  }
  void popup_menu(const std::string& label, std::shared_ptr<const MenuNode> menu,
                  std::optional<PhysicalPosition> at,
                  std::function<void(Result<void>)> done) override {
    stop_off_the_loop(loop_thread_, "popup_menu");
    menus_.popup_menu(label, std::move(menu), at, std::move(done));
  }
  void on_menu_item_activated(
      std::function<void(const std::string&, const std::string&)> handler) override {
    menus_.on_menu_item_activated(std::move(handler));
  }

 private:
  std::thread::id loop_thread_;
  platform::NativeMenus& menus_;
};

class LoopCheckedPlatform final : public platform::Platform {
 public:
  explicit LoopCheckedPlatform(platform::Platform& platform)
      : platform_(platform), loop_thread_(std::this_thread::get_id()) {}

  EventLoop& event_loop() override { return platform_.event_loop(); }
  const BaseFolderSource& folders() const override { return platform_.folders(); }
  platform::PageAddressing page_addressing() const override { return platform_.page_addressing(); }

  void create_window(platform::WindowRequest request,
                     std::function<void(Result<void>)> done) override {
    on_loop("create_window");
    platform_.create_window(std::move(request), std::move(done));
  }
  void on_window_destroyed(std::function<void(const std::string&)> handler) override {
    platform_.on_window_destroyed(std::move(handler));
  }
  void on_window_event(std::function<void(const platform::WindowEvent&)> handler) override {
    platform_.on_window_event(std::move(handler));
  }
  void on_close_requested(std::function<bool(const std::string&)> handler) override {
    platform_.on_close_requested(std::move(handler));
  }
  void watch_close_requests(const std::string& label, bool watch) override {
    on_loop("watch_close_requests");
    platform_.watch_close_requests(label, watch);
  }
  void query_window(const std::string& label, platform::WindowQuery query,
                    std::function<void(Result<platform::WindowReport>)> done) override {
    on_loop("query_window");
    platform_.query_window(label, query, std::move(done));
  }
  void set_maximized(const std::string& label, bool maximized,
                     std::function<void(Result<void>)> done) override {
    on_loop("set_maximized");
    platform_.set_maximized(label, maximized, std::move(done));
  }
  void toggle_devtools(const std::string& label, std::function<void(Result<void>)> done) override {
    on_loop("toggle_devtools");
    platform_.toggle_devtools(label, std::move(done));
  }
  platform::NativeMenus* menus() override {
    platform::NativeMenus* menus = platform_.menus();
    if (!menus) return nullptr;
    if (!checked_menus_) checked_menus_ = std::make_unique<LoopCheckedMenus>(loop_thread_, *menus);
    return checked_menus_.get();
  }
  void shutdown() override {
    on_loop("shutdown");
    platform_.shutdown();
  }

 private:
  void on_loop(const char* call) const { stop_off_the_loop(loop_thread_, call); }

  platform::Platform& platform_;
  std::thread::id loop_thread_;
  std::unique_ptr<LoopCheckedMenus> checked_menus_;
};

}  // namespace

std::unique_ptr<platform::Platform> loop_checked_platform(platform::Platform& platform) {
  return std::make_unique<LoopCheckedPlatform>(platform);
}

}  // namespace orvanta
