/*
 * Checks that destroying a pool interrupts a task blocked in wait_or_stop, which then sees the
 * stop request, long before the task's own 10 s limit.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <future>
#include <mutex>
#include <optional>

#include "runtime/worker_pool.h"

namespace orvanta {
namespace {

using namespace std::chrono_literals;

TEST(WorkerPool, ExitingStopsATaskThatWaitsInsteadOfWaitingForIt) {
  std::promise<void> waiting;
  std::promise<bool> stopped;
  // Being optional, the pool can be destroyed at a chosen moment and timed.
  std::optional<WorkerPool> pool;
  pool.emplace();
  // Like a hand-off waiting up to 10 s for the system's opener.
  pool->spawn([&](StopToken stop) {
    std::mutex mutex;
    std::condition_variable never;
    std::unique_lock lock(mutex);
    waiting.set_value();
    wait_or_stop(never, lock, stop, 10s, [] { return false; });
    stopped.set_value(stop.stop_requested());
  });
  // Resetting earlier could stop the pool before the task had started.
  waiting.get_future().wait();
  const auto begun = std::chrono::steady_clock::now();
  pool.reset();
  EXPECT_LT(std::chrono::steady_clock::now() - begun, 3s);
  EXPECT_TRUE(stopped.get_future().get());
}

}  // namespace
}  // namespace orvanta
