/*
 * Holds answer payloads under numeric ids until a fetch command collects them. The id from store
 * comes back in a request header, and handle_channel_fetch passes it to take, which removes the
 * entry, so each stored payload is handed out at most once. mutex_ guards the entries.
 */
#include "bridge/channel_data_queue.h"

#include <atomic>

#include "bridge/bridge_names.h"
#include "bridge/header_values.h"

namespace orvanta {
namespace {

// Data ids are unique across every queue and web view of the process.
std::atomic<std::uint32_t> next_data_id{0};

}  // namespace

std::uint32_t ChannelDataQueue::store(InvokeOutcome payload) {
  // Relaxed order is enough, since only the number must be unique; the lock orders the map. After
  // 4294967295 the counter wraps to 0, and insert_or_assign would replace an entry still waiting
  // there.
  const std::uint32_t id = next_data_id.fetch_add(1, std::memory_order_relaxed);
  std::lock_guard lock(mutex_);
  entries_.insert_or_assign(id, std::move(payload));
  return id;
}

std::optional<InvokeOutcome> ChannelDataQueue::take(std::uint32_t data_id) {
  std::lock_guard lock(mutex_);
  const auto found = entries_.find(data_id);
  if (found == entries_.end()) return std::nullopt;
  // Moved out first, because erase destroys the element.
  InvokeOutcome payload = std::move(found->second);
  entries_.erase(found);
  return payload;
}

std::size_t ChannelDataQueue::size() const {
  std::lock_guard lock(mutex_);
  return entries_.size();
}

bool handle_channel_fetch(CommandRequest request, ChannelDataQueue& queue) {
  // False means no reply was sent; every later path replies and returns true.
  if (request.command != "fetch") return false;
  const std::string* header = find_header(request.headers, bridge_names::kChannelDataHeader);
  const auto data_id = header ? parse_decimal_u32(*header) : std::nullopt;
  if (!data_id) {
    request.reply.reject_text("missing channel id header");
    return true;
  }
  // The entry is gone before the reply, so repeating an id gets "data not found".
  auto payload = queue.take(*data_id);
  if (!payload) {
    request.reply.reject_text("data not found");
    return true;
  }
  request.reply.answer(std::move(*payload));
  return true;
}

}  // namespace orvanta
