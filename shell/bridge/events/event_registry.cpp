/*
 * Keeps the pages' listeners in a map of documents, each with its listeners by event name, behind
 * one mutex. The first add for a document also hooks its closing, which later drops the whole
 * entry. Emissions read through collect, which copies documents and ids out, so scripts can be
 * evaluated after the lock is released.
 */
#include "bridge/events/event_registry.h"

#include <map>
#include <mutex>
#include <unordered_map>

namespace orvanta {
namespace {

struct Listener {
  std::uint32_t id;
  EventTarget target;
};

// count is the number of listeners across all names here, and the state's total is the sum of
// these counts. Whatever adds or removes a listener must change both under the lock, or the bounds
// drift.
struct DocumentListeners {
  Document document;
  std::uint64_t order = 0;
  std::size_t count = 0;
  std::unordered_map<std::string, std::vector<Listener>> by_name;
};

}  // namespace

// Held by shared_ptr so that a document's closing callback can refer to it weakly and do nothing
// once the registry is gone.
struct EventRegistry::State {
  mutable std::mutex mutex;
  std::map<std::uint64_t, DocumentListeners> documents;  // by document key, so in order of opening
  std::size_t total = 0;
  std::uint64_t next_order = 0;

  // Takes off the document's whole count at once; a key with no entry changes nothing.
  void drop(std::uint64_t key) {
    std::lock_guard lock(mutex);
    const auto found = documents.find(key);
    if (found == documents.end()) return;
    total -= found->second.count;
    documents.erase(found);
  }
};

EventRegistry::EventRegistry() : state_(std::make_shared<State>()) {}
EventRegistry::~EventRegistry() = default;

// Relaxed order is enough, because only the number must be unique and no other data is published
// through it. The first id is 0.
std::uint32_t EventRegistry::next_event_id() { return next_id_.fetch_add(1, std::memory_order_relaxed); }

Result<void> EventRegistry::add(const Document& document, const std::string& name, std::uint32_t event_id,
                                EventTarget target) {
  bool first = false;
  {
    std::lock_guard lock(state_->mutex);
    // Tested before try_emplace, so a full registry does not gain an empty entry that has no
    // closing hook.
    if (state_->total >= kMaxListeners) return make_error("too many event listeners in this program");
    auto [entry, inserted] = state_->documents.try_emplace(document.key());
    if (inserted) {
      entry->second.document = document;
      first = true;
    }
    // A new entry has count 0 and cannot fail here, so this return never skips the hook for an
    // entry just inserted. At 10000 listeners the next is refused.
    if (entry->second.count >= kMaxListenersPerDocument) {
      return make_error("too many event listeners in this page");
    }
    entry->second.by_name[name].push_back({event_id, std::move(target)});
    ++entry->second.count;
    ++state_->total;
  }
  // Runs after the lock is released: on_closed may call back at once, and drop takes the same
  // mutex, which is not recursive.
  if (first) {
    // A document that is already gone drops its listeners here and now.
    document.on_closed([state = std::weak_ptr<State>(state_), key = document.key()] {
      if (const auto alive = state.lock()) alive->drop(key);
    });
  }
  if (!document.alive()) return make_error("the document is gone");
  return {};
}

bool EventRegistry::remove(const Document& document, const std::string& name, std::uint32_t event_id) {
  if (!document.valid()) return false;
  std::lock_guard lock(state_->mutex);
  const auto entry = state_->documents.find(document.key());
  if (entry == state_->documents.end()) return false;
  const auto listeners = entry->second.by_name.find(name);
  if (listeners == entry->second.by_name.end()) return false;
  auto& list = listeners->second;
  for (auto it = list.begin(); it != list.end(); ++it) {
    if (it->id != event_id) continue;
    // The other listeners keep their order. A list left empty stays under its name, and so does
    // the document's entry, so its closing hook still has something to find and a later add does
    // not hook again.
    list.erase(it);
    --entry->second.count;
    --state_->total;
    return true;
  }
  return false;
}

namespace {

// An emission to everyone reaches every listener. Otherwise room for every listener still to test
// is taken at the first that is reached: growing the list step by step costs more than the walk.
std::vector<std::uint32_t> reached_ids(const std::vector<Listener>& listeners, const Emission& emission) {
  std::vector<std::uint32_t> ids;
  if (emission.kind == Emission::Kind::Everyone) {
    ids.reserve(listeners.size());
    for (const auto& listener : listeners) ids.push_back(listener.id);
    return ids;
  }
  for (std::size_t at = 0; at < listeners.size(); ++at) {
    if (!reaches(emission, listeners[at].target)) continue;
    // With 10 listeners and the first one reached at index 7, room for 3 is taken; if none is
    // reached, nothing is allocated.
    if (ids.empty()) ids.reserve(listeners.size() - at);
    ids.push_back(listeners[at].id);
  }
  return ids;
}

}  // namespace

std::vector<EventRegistry::Delivery> EventRegistry::collect(const std::string& name,
                                                            const Emission& emission) const {
  std::vector<Delivery> deliveries;
  std::lock_guard lock(state_->mutex);
  for (const auto& [key, entry] : state_->documents) {
    const auto listeners = entry.by_name.find(name);
    if (listeners == entry.by_name.end()) continue;
    std::vector<std::uint32_t> ids = reached_ids(listeners->second, emission);
    // Documents with no reached listener are left out, so an empty result means that the emission
    // reaches nobody, which emit_event relies on.
    if (!ids.empty()) deliveries.push_back({entry.document, std::move(ids)});
  }
  return deliveries;
}

bool EventRegistry::has_window_listener(const std::string& name, const std::string& window_label) const {
  std::lock_guard lock(state_->mutex);
  for (const auto& [key, entry] : state_->documents) {
    const auto listeners = entry.by_name.find(name);
    if (listeners == entry.by_name.end()) continue;
    for (const auto& listener : listeners->second) {
      const auto kind = listener.target.kind;
      // A target of another kind does not count, even when its label is the same.
      if ((kind == EventTarget::Kind::Window || kind == EventTarget::Kind::WebviewWindow) &&
          listener.target.label == window_label) {
        return true;
      }
    }
  }
  return false;
}

std::size_t EventRegistry::size() const {
  std::lock_guard lock(state_->mutex);
  return state_->total;
}

}  // namespace orvanta
