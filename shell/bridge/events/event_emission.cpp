/*
 * Sends one event to the documents whose listeners it reaches. The payload becomes text first,
 * then the registry gives the listener ids grouped by document, and each document evaluates one
 * script. The callbacks share one Outcomes object, which counts the answers down and calls done
 * once.
 */
#include "bridge/events/event_emission.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>

#include "bridge/events/event_scripts.h"
#include "bridge/text/json_text.h"

namespace orvanta {
namespace {

// Gathers the documents' outcomes; the last one to answer hands the first failure on.
struct Outcomes {
  std::atomic<std::size_t> waiting;
  std::mutex mutex;
  std::optional<std::string> first_failure;
  EvaluationDone done;

  void answer(Result<void> outcome) {
    if (!outcome) {
      std::lock_guard lock(mutex);
      if (!first_failure) first_failure = outcome.error();
    }
    // fetch_sub returns the value before the subtraction, so 1 marks the last answer. The
    // acquire-release order lets that answer read first_failure without the lock.
    if (waiting.fetch_sub(1, std::memory_order_acq_rel) != 1) return;
    if (!done) return;
    if (first_failure) return done(make_error(*first_failure));
    done({});
  }
};

}  // namespace

void emit_event(const EventRegistry& registry, const std::string& name, const nlohmann::json& payload,
                const Emission& emission, EvaluationDone done) {
  auto payload_text = write_json(payload);
  if (!payload_text) {
    if (done) done(make_error(payload_text.error()));
    return;
  }
  auto deliveries = registry.collect(name, emission);
  if (deliveries.empty()) {
    if (done) done({});
    return;
  }
  auto outcomes = std::make_shared<Outcomes>();
  // Set in full before the first script goes out; counting up inside the loop could let an early
  // answer look like the last.
  outcomes->waiting = deliveries.size();
  outcomes->done = std::move(done);
  for (auto& delivery : deliveries) {
    delivery.document.evaluate(emit_script(name, *payload_text, delivery.ids),
                               [outcomes](Result<void> outcome) { outcomes->answer(std::move(outcome)); });
  }
}

}  // namespace orvanta
