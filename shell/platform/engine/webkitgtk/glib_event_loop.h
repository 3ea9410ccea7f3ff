#pragma once
// The main-thread event loop of the WebKitGTK backend: GLib's default main context, which GTK and
// WebKit run on too. SIGINT and SIGTERM are quit requests: the loop ends with 0.

#include <glib.h>

#include <atomic>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <string>

#include "support/event_loop.h"

namespace orvanta::webkit_backend {

class GlibEventLoop final : public EventLoop {
 public:
  GlibEventLoop();
  ~GlibEventLoop() override;
  GlibEventLoop(const GlibEventLoop&) = delete;
  GlibEventLoop& operator=(const GlibEventLoop&) = delete;

  void post(std::function<void()> task) override;
  int run(std::function<void()> on_ready) override;
  void request_exit(int status) override;

  // Whether the caller is on the loop's thread with no posted task still to run: what it does now
  // keeps its order with everything posted before.
  bool nothing_waiting_here();

  // Runs the task on the loop's thread once the delay has passed.
  void post_after(unsigned milliseconds, std::function<void()> task);

 private:
  static gboolean run_posted(gpointer self);
  // Runs one task; a failure it raises ends the loop and is reported once run() returns.
  void run_guarded(const std::function<void()>& task);

  GMainLoop* loop_;
  std::mutex mutex_;
  std::deque<std::function<void()>> tasks_;
  bool scheduled_ = false;
  std::size_t waiting_ = 0;  // posted and not yet started, in the queue or in a batch being run
  std::atomic<bool> exit_requested_{false};
  std::atomic<int> status_{0};
  std::string failure_;
};

}  // namespace orvanta::webkit_backend
