#include "bridge/transports/channel_data_queue.h"

#include <array>
#include <mutex>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "bridge/bridge_names.h"
#include "bridge/transports/header_values.h"

namespace orvanta {

struct ChannelDataQueue::State {
  struct Entry {
    std::uint64_t owner = 0;  // the owning document's key
    std::size_t cost = 0;
    InvokeOutcome payload;
  };

  SecureRandomFiller fill_random;
  std::size_t max_bytes = 0;

  mutable std::mutex mutex;
  std::unordered_map<std::uint32_t, Entry> entries;
  // The ids of each document that has a close callback registered, so that closing a document
  // does not look through every entry.
  std::unordered_map<std::uint64_t, std::unordered_set<std::uint32_t>> documents;
  std::size_t bytes = 0;

  // Under the lock. A collision with a live entry draws again. The bound keeps the queue below
  // one entry in a thousand of the id space, so a working source finds a free id at the first
  // draws; a source that keeps repeating itself is an error, not an endless loop.
  Result<std::uint32_t> draw_id() {
    constexpr int kMaxDraws = 64;
    for (int draw = 0; draw < kMaxDraws; ++draw) {
      std::array<std::uint8_t, 4> drawn{};
      if (auto filled = fill_random(drawn); !filled) {
        return make_error("could not draw a channel data id: " + filled.error());
      }
      const std::uint32_t id = std::uint32_t{drawn[0]} << 24 | std::uint32_t{drawn[1]} << 16 |
                               std::uint32_t{drawn[2]} << 8 | std::uint32_t{drawn[3]};
      if (!entries.contains(id)) return id;
    }
    return make_error("could not draw a channel data id: the random source keeps repeating ids");
  }

  void erase(std::unordered_map<std::uint32_t, Entry>::iterator entry) {
    bytes -= entry->second.cost;
    entries.erase(entry);
  }

  void drop_document(std::uint64_t key) {
    // The payloads are freed after the lock is released.
    std::vector<InvokeOutcome> dropped;
    {
      std::lock_guard lock(mutex);
      const auto found = documents.find(key);
      if (found == documents.end()) return;
      for (const std::uint32_t id : found->second) {
        if (auto entry = entries.find(id); entry != entries.end()) {
          dropped.push_back(std::move(entry->second.payload));
          erase(entry);
        }
      }
      documents.erase(found);
    }
  }
};

ChannelDataQueue::ChannelDataQueue(SecureRandomFiller fill_random, std::size_t max_bytes)
    : state_(std::make_shared<State>()) {
  state_->fill_random = std::move(fill_random);
  state_->max_bytes = max_bytes;
}

ChannelDataQueue::~ChannelDataQueue() = default;

std::size_t ChannelDataQueue::entry_cost(const InvokeOutcome& payload) {
  return payload.json_text.size() + payload.bytes.size() + kEntryOverheadBytes;
}

Result<std::uint32_t> ChannelDataQueue::store(const Document& owner, InvokeOutcome payload) {
  if (!owner.alive()) return make_error("the page the data was meant for is gone");
  const std::uint64_t key = owner.key();
  const std::size_t cost = entry_cost(payload);
  std::uint32_t id = 0;
  bool first_of_document = false;
  {
    std::lock_guard lock(state_->mutex);
    if (cost > state_->max_bytes - state_->bytes) {
      return make_error("channel data queue is full: " + std::to_string(cost) +
                        " more bytes would pass its limit of " + std::to_string(state_->max_bytes) +
                        " bytes");
    }
    if (!state_->fill_random) {
      return make_error("could not draw a channel data id: no random source");
    }
    auto drawn = state_->draw_id();
    if (!drawn) return make_error(drawn.error());
    id = *drawn;
    state_->entries.emplace(id, State::Entry{key, cost, std::move(payload)});
    state_->bytes += cost;
    auto [ids, inserted] = state_->documents.try_emplace(key);
    ids->second.insert(id);
    first_of_document = inserted;
  }
  // Outside the lock: a document closed in the meantime runs the callback at once, and the
  // callback takes the lock. One callback per document, whatever the number of its entries.
  if (first_of_document) {
    owner.on_closed([weak = std::weak_ptr<State>(state_), key] {
      if (auto state = weak.lock()) state->drop_document(key);
    });
  }
  return id;
}

std::optional<InvokeOutcome> ChannelDataQueue::take(const Document& requester,
                                                    std::uint32_t data_id) {
  if (!requester.valid()) return std::nullopt;
  std::lock_guard lock(state_->mutex);
  const auto entry = state_->entries.find(data_id);
  if (entry == state_->entries.end() || entry->second.owner != requester.key()) return std::nullopt;
  InvokeOutcome payload = std::move(entry->second.payload);
  if (auto ids = state_->documents.find(entry->second.owner); ids != state_->documents.end()) {
    ids->second.erase(data_id);
  }
  state_->erase(entry);
  return payload;
}

std::size_t ChannelDataQueue::size() const {
  std::lock_guard lock(state_->mutex);
  return state_->entries.size();
}

std::size_t ChannelDataQueue::bytes() const {
  std::lock_guard lock(state_->mutex);
  return state_->bytes;
}

bool handle_channel_fetch(CommandRequest&& request, ChannelDataQueue& queue) {
  if (request.command != "fetch") return false;
  const std::string* header = find_header(request.headers, bridge_names::kChannelDataHeader);
  const auto data_id = header ? parse_decimal_u32(*header) : std::nullopt;
  if (!data_id) {
    request.reply.reject_text("missing channel id header");
    return true;
  }
  // Another document's entry is "not found" to this one, so a page learns nothing by guessing.
  auto payload = queue.take(request.sender.document, *data_id);
  if (!payload) {
    request.reply.reject_text("data not found");
    return true;
  }
  request.reply.answer(std::move(*payload));
  return true;
}

}  // namespace orvanta
