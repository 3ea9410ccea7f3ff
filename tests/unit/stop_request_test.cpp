/*
 * Checks how a stop request travels from a source through its tokens to callbacks and to waits on
 * a condition variable. A callback runs in the thread that asks first, or at once if the request
 * came earlier, and ending a callback from another thread waits until a running call has returned.
 * Tests with threads use joins or promises to fix the order of events before they read plain
 * variables.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <future>
#include <mutex>
#include <optional>
#include <thread>

#include "support/stop_request.h"

namespace orvanta {
namespace {

using namespace std::chrono_literals;

TEST(StopRequest, ACallbackRunsOnceInTheThreadThatAsksFirst) {
  StopSource source;
  const StopToken token = source.token();
  int runs = 0;
  std::thread::id ran_in;
  const StopCallback callback(token, [&] {
    ++runs;
    ran_in = std::this_thread::get_id();
  });
  EXPECT_FALSE(token.stop_requested());

  std::thread::id asked_in;
  std::thread asker([&] {
    asked_in = std::this_thread::get_id();
    EXPECT_TRUE(source.request_stop());
  });
  // The callback writes runs and ran_in in the other thread; the join makes both readable here
  // without a lock.
  asker.join();
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(ran_in, asked_in);
  EXPECT_TRUE(token.stop_requested());

  // Only the first request returns true. Later ones return false and do not run the callback
  // again.
  EXPECT_FALSE(source.request_stop());
  EXPECT_EQ(runs, 1);
}

TEST(StopRequest, ACallbackMadeAfterTheRequestRunsAtOnceAndADroppedOneNever) {
  StopSource source;
  int dropped_runs = 0;
  std::optional<StopCallback> dropped;
  dropped.emplace(source.token(), [&] { ++dropped_runs; });
  dropped.reset();
  source.request_stop();
  EXPECT_EQ(dropped_runs, 0);

  int late_runs = 0;
  const StopCallback late(source.token(), [&] { ++late_runs; });
  EXPECT_EQ(late_runs, 1);
}

TEST(StopRequest, ATokenWithoutASourceIsNeverStopped) {
  const StopToken none;
  EXPECT_FALSE(none.stop_possible());
  EXPECT_FALSE(none.stop_requested());
  int runs = 0;
  const StopCallback callback(none, [&] { ++runs; });
  EXPECT_EQ(runs, 0);
}

TEST(StopRequest, DroppingACallbackWhileTheRequestRunsItWaitsForItToReturn) {
  StopSource source;
  std::promise<void> entered;
  std::promise<void> release;
  std::atomic<bool> returned = false;
  std::optional<StopCallback> callback;
  callback.emplace(source.token(), [&, go = release.get_future().share()] {
    entered.set_value();
    go.wait();
    returned = true;
  });
  std::thread asker([&] { source.request_stop(); });
  // Waits until the callback is running, so the drop below cannot simply unregister it before it
  // starts.
  entered.get_future().wait();

  bool returned_before_drop_ended = false;
  std::thread dropper([&] {
    callback.reset();
    // Read right after reset returns. If reset did not wait for the callback, this could still be
    // false.
    returned_before_drop_ended = returned;
  });
  release.set_value();
  dropper.join();
  asker.join();
  EXPECT_TRUE(returned_before_drop_ended);
}

// Here the drop comes from the thread that is running the callback. Waiting for the callback to
// return, as a drop from another thread does, would block forever.
TEST(StopRequest, ACallbackMayEndItselfWhileItRuns) {
  StopSource source;
  std::optional<StopCallback> callback;
  bool ran = false;
  callback.emplace(source.token(), [&] {
    ran = true;
    callback.reset();
  });
  source.request_stop();
  EXPECT_TRUE(ran);
  EXPECT_FALSE(callback);
}

TEST(StopRequest, AWaitEndsWhenReadyOnStopOrAtItsTimeout) {
  std::mutex mutex;
  std::condition_variable changed;
  bool ready = false;

  StopSource source;
  std::thread readier([&] {
    const std::lock_guard lock(mutex);
    ready = true;
    changed.notify_all();
  });
  {
    std::unique_lock lock(mutex);
    // True means the predicate held. The lock is held again on return, so the caller can go on
    // using the guarded state.
    EXPECT_TRUE(wait_or_stop(changed, lock, source.token(), 1min, [&] { return ready; }));
    EXPECT_TRUE(lock.owns_lock());
  }
  readier.join();

  // No lock is needed, as the only other thread that touched ready has been joined.
  ready = false;
  std::thread stopper([&] { source.request_stop(); });
  {
    std::unique_lock lock(mutex);
    EXPECT_FALSE(wait_or_stop(changed, lock, source.token(), 1min, [&] { return ready; }));
    EXPECT_TRUE(lock.owns_lock());
  }
  stopper.join();

  std::unique_lock lock(mutex);
  // A token without a source can never be stopped and ready stays false, so only the timeout can
  // end this wait.
  EXPECT_FALSE(wait_or_stop(changed, lock, StopToken(), 1ms, [&] { return ready; }));
  EXPECT_TRUE(lock.owns_lock());
}

}  // namespace
}  // namespace orvanta
