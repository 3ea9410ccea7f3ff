#pragma once
// The native side's record of the pages' listeners: per document, per event name, the listeners'
// ids and targets, under its own lock. A document's listeners go when the document goes, so a
// reload leaves nothing behind. Event ids come from one counter and are never reused in a run.

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "bridge/requests/document.h"
#include "bridge/events/event_target.h"
#include "support/result.h"

namespace orvanta {

// Bounds on what pages can make the registry hold.
inline constexpr std::size_t kMaxListenersPerDocument = 10000;
inline constexpr std::size_t kMaxListeners = 100000;

class EventRegistry {
 public:
  EventRegistry();
  ~EventRegistry();
  EventRegistry(const EventRegistry&) = delete;
  EventRegistry& operator=(const EventRegistry&) = delete;

  std::uint32_t next_event_id();

  // Fails when a bound would be passed, or the document is already gone.
  Result<void> add(const Document& document, const std::string& name, std::uint32_t event_id,
                   EventTarget target);
  // Removes one of the document's own listeners; false when it names none of them. A document
  // never reaches another's listeners, not even those of a frame in the same web view.
  bool remove(const Document& document, const std::string& name, std::uint32_t event_id);

  // The ids each document's listeners of the name that the emission reaches, documents in the
  // order they first listened.
  struct Delivery {
    Document document;
    std::vector<std::uint32_t> ids;
  };
  std::vector<Delivery> collect(const std::string& name, const Emission& emission) const;

  // Whether a listener of the name listens as the window itself: Window or WebviewWindow with its
  // label.
  bool has_window_listener(const std::string& name, const std::string& window_label) const;

  std::size_t size() const;

 private:
  struct State;
  std::shared_ptr<State> state_;
  std::atomic<std::uint32_t> next_id_{0};
};

}  // namespace orvanta
