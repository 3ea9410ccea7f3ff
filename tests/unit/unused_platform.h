#pragma once
// A platform for tests that build the running application without running it: building hands the
// loop and the folders to the groups, and only running would use them or touch the rest. A test
// that needs one part of it overrides that part.

#include <cstdlib>

#include "platform/platform.h"

namespace orvanta::testing {

class UnusedLoop : public EventLoop {
 public:
  void post(std::function<void()>) override { std::abort(); }
  int run(std::function<void()>) override { std::abort(); }
  void request_exit(int) override { std::abort(); }
};

class UnusedFolders : public BaseFolderSource {
 public:
  std::optional<std::filesystem::path> locate(BaseFolder) const override { std::abort(); }
};

class UnusedPlatform : public platform::Platform {
 public:
  EventLoop& event_loop() override { return loop_; }
  const BaseFolderSource& folders() const override { return folders_; }
  void create_window(platform::WindowRequest, std::function<void(Result<void>)>) override { std::abort(); }
  void on_window_destroyed(std::function<void(const std::string&)>) override { std::abort(); }
  void on_window_event(std::function<void(const platform::WindowEvent&)>) override { std::abort(); }
  void on_close_requested(std::function<bool(const std::string&)>) override { std::abort(); }
  void watch_close_requests(const std::string&, bool) override { std::abort(); }
  void query_window(const std::string&, platform::WindowQuery,
                    std::function<void(Result<platform::WindowReport>)>) override {
    std::abort();
  }
  void set_maximized(const std::string&, bool, std::function<void(Result<void>)>) override { std::abort(); }
  void toggle_devtools(const std::string&, std::function<void(Result<void>)>) override { std::abort(); }
  // Like the Linux engine's: no menus, so the menu group refuses to show one without asking more.
  bool shows_menus() const override { return false; }
  void set_window_menu(const std::string&, std::shared_ptr<const MenuNode>,
                       std::function<void(Result<void>)>) override {
    std::abort();
  }
  void popup_menu(const std::string&, std::shared_ptr<const MenuNode>, std::optional<PhysicalPosition>,
                  std::function<void(Result<void>)>) override {
    std::abort();
  }
  void on_menu_item_activated(std::function<void(const std::string&, const std::string&)>) override {}
  void shutdown() override {}

 private:
  UnusedLoop loop_;
  UnusedFolders folders_;
};

}  // namespace orvanta::testing
