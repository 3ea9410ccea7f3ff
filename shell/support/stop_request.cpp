#include "support/stop_request.h"

#include <atomic>
#include <thread>
#include <vector>

namespace orvanta {

struct StopState {
  std::mutex mutex;
  std::atomic<bool> requested = false;
  std::vector<StopCallback*> callbacks;
  // The callback the request is running outside the mutex, and the thread running it.
  const StopCallback* running = nullptr;
  std::thread::id requester;
  std::condition_variable finished;
};

StopSource::StopSource() : state_(std::make_shared<StopState>()) {}

bool StopSource::request_stop() {
  std::unique_lock lock(state_->mutex);
  if (state_->requested) return false;
  state_->requested = true;
  state_->requester = std::this_thread::get_id();
  while (!state_->callbacks.empty()) {
    StopCallback* const next = state_->callbacks.front();
    state_->callbacks.erase(state_->callbacks.begin());
    state_->running = next;
    // Outside the mutex, so a wake-up may register or drop callbacks of its own.
    lock.unlock();
    next->wake_();
    lock.lock();
    state_->running = nullptr;
    state_->finished.notify_all();
  }
  return true;
}

StopToken StopSource::token() const {
  return StopToken(state_);
}

bool StopToken::stop_requested() const {
  return state_ && state_->requested;
}

StopCallback::StopCallback(const StopToken& stop, std::function<void()> wake)
    : state_(stop.state_), wake_(std::move(wake)) {
  if (!state_) return;
  {
    const std::lock_guard lock(state_->mutex);
    if (!state_->requested) {
      state_->callbacks.push_back(this);
      return;
    }
  }
  wake_();
}

StopCallback::~StopCallback() {
  if (!state_) return;
  std::unique_lock lock(state_->mutex);
  std::erase(state_->callbacks, this);
  // A wake-up that ends its own callback must not wait for itself.
  if (state_->requester == std::this_thread::get_id()) return;
  state_->finished.wait(lock, [&] { return state_->running != this; });
}

}  // namespace orvanta
