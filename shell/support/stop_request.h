#pragma once
// The program's own stop request: the worker pool raises it when the program exits, and a task
// that waits tests it, waits on it, or hangs a wake-up on it. It does the job of std::stop_token
// with a mutex and condition variables only. The Windows build's libstdc++ (mingw-w64, GCC 12)
// has ~std::stop_callback wait for a running callback on a std::binary_semaphore, and without a
// futex that semaphore's wait can miss the release and sleep for good: a task waiting with
// std::condition_variable_any and a std::stop_token could then hold the program at exit.

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>

namespace orvanta {

struct StopState;
class StopToken;

class StopSource {
 public:
  StopSource();

  // True for the call that made the request. Every callback registered before it has run (in
  // this thread) by the time it returns.
  bool request_stop();
  StopToken token() const;

 private:
  std::shared_ptr<StopState> state_;
};

class StopToken {
 public:
  // A token that no stop can reach.
  StopToken() = default;

  bool stop_requested() const;
  bool stop_possible() const { return state_ != nullptr; }

 private:
  friend class StopSource;
  friend class StopCallback;
  explicit StopToken(std::shared_ptr<StopState> state) : state_(std::move(state)) {}

  std::shared_ptr<StopState> state_;
};

// Runs `wake` once when the stop is requested, in the requesting thread; at once, in this thread,
// if it already was. Destroying it unregisters `wake`; should the request be running `wake` in
// another thread right then, the destructor waits for it to return.
class StopCallback {
 public:
  StopCallback(const StopToken& stop, std::function<void()> wake);
  ~StopCallback();
  StopCallback(const StopCallback&) = delete;
  StopCallback& operator=(const StopCallback&) = delete;

 private:
  friend class StopSource;
  std::shared_ptr<StopState> state_;
  std::function<void()> wake_;
};

// Waits on `changed` (with `lock` held) until `ready()` holds, the stop is requested or `timeout`
// has passed; answers ready(). The condition_variable_any wait with a stop token, in a form that
// cannot miss the stop: the wake-up notifies under the waiter's own mutex.
template <class Ready>
bool wait_or_stop(std::condition_variable& changed, std::unique_lock<std::mutex>& lock,
                  const StopToken& stop, std::chrono::steady_clock::duration timeout, Ready ready) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  std::mutex& mutex = *lock.mutex();
  bool answer = false;
  // A stop already requested runs the wake-up in this thread, which must not hold the mutex then.
  lock.unlock();
  {
    const StopCallback wake(stop, [&] {
      const std::lock_guard wake_lock(mutex);
      changed.notify_all();
    });
    lock.lock();
    changed.wait_until(lock, deadline, [&] { return stop.stop_requested() || ready(); });
    answer = ready();
    // A wake-up running now needs the mutex to return, and the callback's end waits for it.
    lock.unlock();
  }
  lock.lock();
  return answer;
}

}  // namespace orvanta
