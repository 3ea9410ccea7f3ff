/*
 * Creates its thread pool on the first spawn and gives each task a token from one shared stop
 * source, which the destructor signals before it stops and joins the pool.
 */
#include "runtime/worker_pool.h"

#include <algorithm>
#include <asio/post.hpp>
#include <asio/thread_pool.hpp>
#include <thread>

namespace orvanta {

WorkerPool::WorkerPool() = default;

WorkerPool::~WorkerPool() {
  stopping_.request_stop();
  if (pool_) {
    pool_->stop();
    pool_->join();
  }
}

void WorkerPool::spawn(std::function<void(StopToken)> task) {
  std::unique_lock lock(mutex_);
  if (!pool_) {
    // hardware_concurrency may return 0 when the count is unknown; two threads is the floor.
    pool_ = std::make_unique<asio::thread_pool>(std::max(2u, std::thread::hardware_concurrency()));
  }
  lock.unlock();
  asio::post(*pool_, [task = std::move(task), stop = stopping_.token()] { task(stop); });
}

}  // namespace orvanta
