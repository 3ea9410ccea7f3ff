/*
 * Keeps one shared state behind all copies of a document and decides whether a script still
 * reaches its evaluator. evaluate, on_closed and close take the same lock, so each sees the
 * document either open or closed. Closing happens once: it drops the evaluator, then runs the
 * waiting callbacks.
 */
#include "bridge/requests/document.h"

#include <atomic>
#include <mutex>
#include <optional>
#include <vector>

namespace orvanta {
namespace {

// Starts at 1 because key() returns 0 for no document.
std::atomic<std::uint64_t> next_document_key{1};

const DocumentFacts& no_facts() {
  static const DocumentFacts none;
  return none;
}

}  // namespace

// key, facts and origin_url are filled in by open() before the state is shared and never change,
// so they are read without the lock. The mutex guards open, evaluate and on_closed.
struct Document::State {
  std::uint64_t key = 0;
  DocumentFacts facts;
  std::optional<Url> origin_url;
  mutable std::recursive_mutex mutex;
  bool open = true;
  CheckedEvaluator evaluate;
  std::vector<std::function<void()>> on_closed;
};

Document Document::open(DocumentFacts facts, ScriptEvaluator evaluate) {
  return open(std::move(facts), [evaluate = std::move(evaluate)](std::string script, EvaluationDone done) {
    if (evaluate) evaluate(std::move(script));
    if (done) done({});
  });
}

Document Document::open(DocumentFacts facts, CheckedEvaluator evaluate) {
  auto state = std::make_shared<State>();
  state->key = next_document_key.fetch_add(1, std::memory_order_relaxed);
  state->facts = std::move(facts);
  if (auto origin = parse_url(state->facts.origin)) state->origin_url = std::move(origin).value();
  state->evaluate = std::move(evaluate);
  return Document(std::move(state));
}

bool Document::alive() const {
  if (!state_) return false;
  std::lock_guard lock(state_->mutex);
  return state_->open;
}

std::uint64_t Document::key() const { return state_ ? state_->key : 0; }

const DocumentFacts& Document::facts() const { return state_ ? state_->facts : no_facts(); }

// The pointer leads into the shared state and holds only while some copy of the document lives.
const Url* Document::origin_url() const {
  return state_ && state_->origin_url ? &*state_->origin_url : nullptr;
}

void Document::evaluate(std::string script) const { evaluate(std::move(script), nullptr); }

void Document::evaluate(std::string script, EvaluationDone done) const {
  if (state_) {
    // Under the lock, so that once close() has returned no evaluation reaches the platform: the
    // platform may be gone by then. An evaluator that answers at once may evaluate again from its
    // done, hence a lock the same thread may take twice.
    std::lock_guard lock(state_->mutex);
    if (state_->open && state_->evaluate) {
      state_->evaluate(std::move(script), std::move(done));
      return;
    }
  }
  if (done) done(make_error("the document is gone"));
}

void Document::on_closed(std::function<void()> callback) const {
  if (!state_ || !callback) return;
  {
    std::lock_guard lock(state_->mutex);
    // close() clears the flag and takes the list under this lock, so a callback is either in the
    // list it takes or runs below, never both and never neither.
    if (state_->open) {
      state_->on_closed.push_back(std::move(callback));
      return;
    }
  }
  callback();
}

void Document::close() const {
  if (!state_) return;
  std::vector<std::function<void()>> callbacks;
  {
    std::lock_guard lock(state_->mutex);
    if (!state_->open) return;
    state_->open = false;
    state_->evaluate = nullptr;
    callbacks = std::move(state_->on_closed);
  }
  // Run outside the lock, so a callback may wait for another thread that is using this document.
  for (auto& callback : callbacks) callback();
}

}  // namespace orvanta
