#pragma once
// The main-thread event loop. Everything that touches a window or a web view runs on it; other
// threads hand work over with post().

#include <functional>

namespace orvanta {

class EventLoop {
 public:
  virtual ~EventLoop() = default;

  // Thread-safe: queues the task for the loop's thread.
  virtual void post(std::function<void()> task) = 0;

  // Runs on the calling (main) thread until an exit is requested; on_ready is the loop's first
  // event. Returns the exit status.
  virtual int run(std::function<void()> on_ready) = 0;

  // Thread-safe: ends run() with the status once the current task returns.
  virtual void request_exit(int status) = 0;
};

}  // namespace orvanta
