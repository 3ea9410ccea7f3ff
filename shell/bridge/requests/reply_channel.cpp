/*
 * Lets exactly one caller settle a request, whichever thread it is on. The resolve and reject
 * forms build an outcome and go through answer(); refuse() competes for the same flag but runs the
 * refusal instead of the sink.
 */
#include "bridge/requests/reply_channel.h"

#include <atomic>

namespace orvanta {

struct ReplyChannel::State {
  std::atomic<bool> answered{false};
  // Touched only by the one caller that wins the answered flag.
  Sink sink;
  Refusal refusal;
};

ReplyChannel::ReplyChannel() : state_(std::make_shared<State>()) {}

ReplyChannel::ReplyChannel(Sink sink, Refusal refusal) : ReplyChannel() {
  state_->sink = std::move(sink);
  state_->refusal = std::move(refusal);
}

bool ReplyChannel::answer(InvokeOutcome outcome) const {
  // exchange returns the old value, so of two racing callers one reads false and goes on, while
  // the other reads true and leaves.
  if (state_->answered.exchange(true, std::memory_order_acq_rel)) return false;
  // Released before it runs, so whatever the sink captured dies with the answer, not with the
  // last copy of the channel.
  Sink sink = std::move(state_->sink);
  // A moved-from std::function has no specified content, so it is emptied explicitly.
  state_->sink = nullptr;
  state_->refusal = nullptr;
  if (sink) sink(std::move(outcome));
  return true;
}

bool ReplyChannel::refuse() const {
  if (state_->answered.exchange(true, std::memory_order_acq_rel)) return false;
  Refusal refusal = std::move(state_->refusal);
  state_->refusal = nullptr;
  state_->sink = nullptr;
  if (refusal) refusal();
  return true;
}

bool ReplyChannel::resolve(const nlohmann::json& value) const {
  // Only saves writing JSON nobody will read; another thread may still answer in between, and the
  // exchange in answer() decides.
  if (answered()) return false;
  return answer(InvokeOutcome::resolved(value));
}

bool ReplyChannel::resolve_text(std::string_view text) const {
  if (answered()) return false;
  return answer(InvokeOutcome::resolved_text(text));
}

bool ReplyChannel::resolve_owned_text(std::string text) const {
  if (answered()) return false;
  return answer(InvokeOutcome::resolved_owned_text(std::move(text)));
}

bool ReplyChannel::resolve_bytes(std::vector<std::uint8_t> bytes) const {
  return answer(InvokeOutcome::resolved_bytes(std::move(bytes)));
}

bool ReplyChannel::reject(const nlohmann::json& error) const {
  if (answered()) return false;
  return answer(InvokeOutcome::rejected(error));
}

bool ReplyChannel::reject_text(std::string_view text) const {
  return answer(InvokeOutcome::rejected_text(text));
}

bool ReplyChannel::answered() const {
  // True once an answer is claimed, which may be before its sink has finished.
  return state_->answered.load(std::memory_order_acquire);
}

}  // namespace orvanta
