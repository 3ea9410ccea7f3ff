#pragma once
// The way back to the page for one request. Copies share one state: the first answer wins and is
// handed to the transport's sink; every later answer is ignored. Owners that run on worker threads
// answer from there; the sink decides how the answer reaches the event loop.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include <nlohmann/json.hpp>

#include "bridge/requests/invoke_outcome.h"

namespace orvanta {

class ReplyChannel {
 public:
  using Sink = std::function<void(InvokeOutcome)>;
  // Ends the transport's own request without an answer (the engine fails it).
  using Refusal = std::function<void()>;

  // A channel whose answer goes nowhere (a request built by hand, in tests or benchmarks).
  ReplyChannel();
  explicit ReplyChannel(Sink sink, Refusal refusal = nullptr);

  // Each returns whether this call was the request's answer.
  bool answer(InvokeOutcome outcome) const;
  bool resolve(const nlohmann::json& value) const;
  // Resolves with a JSON string holding the text.
  bool resolve_text(std::string_view text) const;
  // The same for a text the caller gives up: its JSON string is written in its own buffer where it
  // can be, so a large answer made for the page is not copied again.
  bool resolve_owned_text(std::string text) const;
  bool resolve_bytes(std::vector<std::uint8_t> bytes) const;
  bool reject(const nlohmann::json& error) const;
  bool reject_text(std::string_view text) const;

  // Ends the request with no answer a page could read: no callback runs, and a transport that
  // holds an engine request ends it rather than leave it open for good. Counts as the answer.
  bool refuse() const;

  bool answered() const;

 private:
  struct State;
  std::shared_ptr<State> state_;
};

}  // namespace orvanta
