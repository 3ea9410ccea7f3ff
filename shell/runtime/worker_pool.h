#pragma once
// The pool that runs asynchronous commands. It costs nothing until the first task arrives.

#include <functional>
#include <memory>
#include <mutex>

namespace asio {
class thread_pool;
}

namespace orvanta {

class WorkerPool {
 public:
  WorkerPool();
  ~WorkerPool();
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  void spawn(std::function<void()> task);
  bool started() const;

 private:
  mutable std::mutex mutex_;
  std::unique_ptr<asio::thread_pool> pool_;
};

}  // namespace orvanta
