#pragma once
// A loop and a folder source for tests that run the application on the test's own thread.

#include <deque>
#include <filesystem>
#include <functional>
#include <optional>

#include "context/folder_kind.h"
#include "support/event_loop.h"

namespace orvanta::testing {

// Runs its first event and then whatever is queued, on the test's thread, until nothing is left.
class DrainingLoop final : public EventLoop {
 public:
  void post(std::function<void()> task) override { tasks_.push_back(std::move(task)); }
  int run(std::function<void()> on_ready) override {
    on_ready();
    drain();
    return 0;
  }
  void request_exit(int) override {}
  void drain() {
    while (!tasks_.empty()) {
      auto task = std::move(tasks_.front());
      tasks_.pop_front();
      task();
    }
  }

 private:
  std::deque<std::function<void()>> tasks_;
};

class NoFolders final : public BaseFolderSource {
 public:
  std::optional<std::filesystem::path> locate(BaseFolder) const override { return std::nullopt; }
};

}  // namespace orvanta::testing
