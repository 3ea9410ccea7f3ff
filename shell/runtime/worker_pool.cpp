#include "runtime/worker_pool.h"

#include <algorithm>
#include <asio/post.hpp>
#include <asio/thread_pool.hpp>
#include <thread>

namespace orvanta {

WorkerPool::WorkerPool() = default;

WorkerPool::~WorkerPool() {
  if (pool_) pool_->join();
}

void WorkerPool::spawn(std::function<void()> task) {
  std::unique_lock lock(mutex_);
  if (!pool_) {
    pool_ = std::make_unique<asio::thread_pool>(std::max(2u, std::thread::hardware_concurrency()));
  }
  lock.unlock();
  asio::post(*pool_, std::move(task));
}

bool WorkerPool::started() const {
  std::lock_guard lock(mutex_);
  return pool_ != nullptr;
}

}  // namespace orvanta
