#pragma once
// Helpers for tests of command requests: a reply channel that records its answers, and a request
// built by hand.

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "bridge/command_request.h"
#include "bridge/invoke_outcome.h"

namespace orvanta::testing {

// Every answer that reaches the sink; a reply channel passes on at most one.
class OutcomeRecorder {
 public:
  ReplyChannel channel() {
    return ReplyChannel([state = state_](InvokeOutcome outcome) {
      std::lock_guard lock(state->mutex);
      state->outcomes.push_back(std::move(outcome));
    });
  }
  std::vector<InvokeOutcome> outcomes() const {
    std::lock_guard lock(state_->mutex);
    return state_->outcomes;
  }

 private:
  struct State {
    mutable std::mutex mutex;
    std::vector<InvokeOutcome> outcomes;
  };
  std::shared_ptr<State> state_ = std::make_shared<State>();
};

inline InvokeOutcome resolved_string(const std::string& text) {
  return InvokeOutcome::resolved(nlohmann::json(text));
}

inline InvokeOutcome rejected_string(const std::string& text) {
  return InvokeOutcome::rejected_text(text);
}

inline std::vector<std::uint8_t> bytes_of(std::string_view text) {
  return {text.begin(), text.end()};
}

}  // namespace orvanta::testing
