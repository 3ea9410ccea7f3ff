#pragma once
// The platform the unit tests build the running application on: windows are made at once, every
// window reports what the test put in `report`, and what reaches a window (queries, maximising,
// menus shown) is recorded in order for the test to read. The loop is a draining one on the test's
// thread unless the test hands the platform a loop of its own.

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "draining_loop.h"
#include "platform/platform.h"

namespace orvanta::testing {

class RecordingPlatform final : public platform::Platform, public platform::NativeMenus {
 public:
  struct Shown {
    std::string label;
    const MenuNode* menu;
    std::optional<PhysicalPosition> at;  // popups
    std::vector<bool> checks;            // the check items' state, in tree order, when shown
  };

  RecordingPlatform() = default;
  explicit RecordingPlatform(EventLoop& tests_loop) : loop_in_use_(&tests_loop) {}

  EventLoop& event_loop() override { return loop_in_use_ ? *loop_in_use_ : loop; }
  const BaseFolderSource& folders() const override { return folders_; }

  void create_window(platform::WindowRequest request, std::function<void(Result<void>)> done) override {
    calls.push_back("create_window " + request.definition.label);
    done({});
  }
  void on_window_destroyed(std::function<void(const std::string&)> handler) override {
    destroyed = std::move(handler);
  }
  void on_window_event(std::function<void(const platform::WindowEvent&)> handler) override {
    window_event = std::move(handler);
  }
  void on_close_requested(std::function<bool(const std::string&)> handler) override {
    close_requested = std::move(handler);
  }
  void watch_close_requests(const std::string& label, bool watch) override {
    calls.push_back("watch_close_requests " + label + (watch ? " on" : " off"));
  }
  void query_window(const std::string& label, platform::WindowQuery query,
                    std::function<void(Result<platform::WindowReport>)> done) override {
    calls.push_back("query_window " + label);
    asked.push_back({label, query});
    done(report);
  }
  void set_maximized(const std::string& label, bool maximized, std::function<void(Result<void>)> done) override {
    calls.push_back("set_maximized " + label);
    maximise_calls.push_back(maximized);
    report.maximized = maximized;
    done({});
  }
  void toggle_devtools(const std::string& label, std::function<void(Result<void>)> done) override {
    calls.push_back("toggle_devtools " + label);
    if (devtools_refusal) {
      done(make_error(*devtools_refusal));
    } else {
      done({});
    }
  }
  platform::NativeMenus* menus() override { return shows ? this : nullptr; }
  void set_window_menu(const std::string& label, std::shared_ptr<const MenuNode> menu,
                       std::function<void(Result<void>)> done) override {
    calls.push_back("set_window_menu " + label);
    bars.push_back({label, menu.get(), std::nullopt, checks_of(*menu)});
    done({});
  }
  void popup_menu(const std::string& label, std::shared_ptr<const MenuNode> menu,
                  std::optional<PhysicalPosition> at, std::function<void(Result<void>)> done) override {
    calls.push_back("popup_menu " + label);
    popups.push_back({label, menu.get(), at, checks_of(*menu)});
    // The user picks an item while the popup is open, if the test says which.
    if (pick && activated) activated(label, *pick);
    done({});
  }
  void on_menu_item_activated(std::function<void(const std::string&, const std::string&)> handler) override {
    activated = std::move(handler);
  }
  void shutdown() override {}

  static std::vector<bool> checks_of(const MenuNode& menu) {
    std::vector<bool> checks;
    for (const auto& item : menu.items) {
      if (item->kind == MenuKind::Check) checks.push_back(item->checked);
      const auto below = checks_of(*item);
      checks.insert(checks.end(), below.begin(), below.end());
    }
    return checks;
  }

  // What the test sets.
  platform::WindowReport report;
  // Like the Linux engine's by default: no menus, so the menu group refuses to show one.
  bool shows = false;
  std::optional<std::string> devtools_refusal;  // none: the developer tools open
  std::optional<std::string> pick;              // the item the user picks from the next popup

  // What the application did to the platform's windows, in order: each call's name and label.
  std::vector<std::string> calls;
  std::vector<std::pair<std::string, platform::WindowQuery>> asked;
  std::vector<bool> maximise_calls;
  std::vector<Shown> bars;
  std::vector<Shown> popups;

  // The handlers the application gave, for the test to play the engine and the user.
  std::function<void(const std::string&, const std::string&)> activated;
  std::function<void(const std::string&)> destroyed;
  std::function<void(const platform::WindowEvent&)> window_event;
  std::function<bool(const std::string&)> close_requested;

  DrainingLoop loop;

 private:
  EventLoop* loop_in_use_ = nullptr;
  NoFolders folders_;
};

}  // namespace orvanta::testing
