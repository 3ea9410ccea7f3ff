#pragma once
// Helpers for tests of command requests: a reply channel that records its answers, documents that
// collect their scripts, and a random source that gives the same bytes on every run.

#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <vector>

#include "bridge/transports/channel_data_queue.h"
#include "bridge/requests/command_request.h"
#include "bridge/requests/document.h"
#include "bridge/requests/invoke_outcome.h"

namespace orvanta::testing {

// Every answer that reaches the sink; a reply channel passes on at most one.
class OutcomeRecorder {
 public:
  ReplyChannel channel() {
    return ReplyChannel(
        [state = state_](InvokeOutcome outcome) {
          std::lock_guard lock(state->mutex);
          state->outcomes.push_back(std::move(outcome));
        },
        [state = state_] {
          std::lock_guard lock(state->mutex);
          ++state->refusals;
        });
  }
  std::vector<InvokeOutcome> outcomes() const {
    std::lock_guard lock(state_->mutex);
    return state_->outcomes;
  }
  // Requests ended without an answer (the transport fails the engine's request).
  int refusals() const {
    std::lock_guard lock(state_->mutex);
    return state_->refusals;
  }

 private:
  struct State {
    mutable std::mutex mutex;
    std::vector<InvokeOutcome> outcomes;
    int refusals = 0;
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

// Bytes from a fixed xorshift sequence: the same every run, and never a counter's.
inline SecureRandomFiller sequence_random() {
  return [state = std::make_shared<std::uint64_t>(0x9E3779B97F4A7C15u)](
             std::span<std::uint8_t> buffer) -> Result<void> {
    for (std::uint8_t& byte : buffer) {
      *state ^= *state << 13;
      *state ^= *state >> 7;
      *state ^= *state << 17;
      byte = static_cast<std::uint8_t>(*state >> 32);
    }
    return {};
  };
}

// A document whose scripts go to the list, which must outlive it. Like every document these
// helpers make, the program's own route served it: at the local content address it is local.
inline Document collecting_document(std::vector<std::string>& scripts,
                                    std::string origin = "http://orvanta.localhost",
                                    std::string url = "http://orvanta.localhost/") {
  return Document::open({std::move(origin), std::move(url), true, "main", "main", true},
                        [&scripts](std::string script) { scripts.push_back(std::move(script)); });
}

// A document whose scripts go nowhere; served_by_program false makes one that came from the
// network.
inline Document quiet_document(std::string origin = "http://orvanta.localhost", bool served_by_program = true) {
  return Document::open({std::move(origin), "", true, "main", "main", served_by_program}, [](std::string) {});
}

}  // namespace orvanta::testing
