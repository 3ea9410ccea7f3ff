#pragma once
// The main-thread event loop on Linux. SIGINT and SIGTERM are quit requests: the loop ends with 0.

#include <asio/executor_work_guard.hpp>
#include <asio/io_context.hpp>
#include <asio/signal_set.hpp>
#include <atomic>

#include "support/event_loop.h"

namespace orvanta::linux_backend {

class AsioEventLoop final : public EventLoop {
 public:
  AsioEventLoop();

  void post(std::function<void()> task) override;
  int run(std::function<void()> on_ready) override;
  void request_exit(int status) override;

  asio::io_context& io() { return io_; }

 private:
  asio::io_context io_;
  asio::executor_work_guard<asio::io_context::executor_type> work_;
  asio::signal_set quit_signals_;
  std::atomic<int> status_{0};
};

}  // namespace orvanta::linux_backend
