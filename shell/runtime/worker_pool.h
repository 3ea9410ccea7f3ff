#pragma once
// The pool that runs asynchronous commands. It costs nothing until the first task arrives.

#include <functional>
#include <memory>
#include <mutex>

#include "support/stop_request.h"

namespace asio {
class thread_pool;
}

namespace orvanta {

class WorkerPool {
 public:
  WorkerPool();
  // The program is exiting: every task's stop token is signalled, tasks not yet started are
  // dropped, and the destructor returns once the running ones have returned.
  ~WorkerPool();
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  // A task that waits (for a program, a file, the system) gives up when its token is signalled:
  // it waits with wait_or_stop, or wakes its wait with a StopCallback.
  void spawn(std::function<void(StopToken)> task);

 private:
  std::mutex mutex_;
  StopSource stopping_;
  std::unique_ptr<asio::thread_pool> pool_;
};

}  // namespace orvanta
