#pragma once
// Payloads too large to push into a page by script wait here until the page fetches them through
// the request channel. Each entry belongs to the document it was made for: only that document can
// fetch it, and it goes when that document goes. Data ids are drawn at random, so a page cannot
// name another document's entry by counting.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>

#include "bridge/transports/bridge_limits.h"
#include "bridge/requests/command_request.h"
#include "bridge/requests/document.h"
#include "bridge/requests/invoke_outcome.h"
#include "support/result.h"

namespace orvanta {

// Fills the buffer from a secure random source; the program passes the operating system's.
using SecureRandomFiller = std::function<Result<void>(std::span<std::uint8_t>)>;

class ChannelDataQueue {
 public:
  // What an entry costs besides its payload, so that many empty payloads are bounded too.
  static constexpr std::size_t kEntryOverheadBytes = 64;

  explicit ChannelDataQueue(SecureRandomFiller fill_random,
                            std::size_t max_bytes = kMaxChannelQueueBytes);
  ~ChannelDataQueue();
  ChannelDataQueue(const ChannelDataQueue&) = delete;
  ChannelDataQueue& operator=(const ChannelDataQueue&) = delete;

  // Keeps a payload for the owner under a new data id. Fails when the owner is gone, when the
  // queue would grow past its bound, or when no id can be drawn; nothing is kept then.
  Result<std::uint32_t> store(const Document& owner, InvokeOutcome payload);
  // Removes and returns the payload when the requester is the document it was kept for; an entry
  // of another document stays where it is.
  std::optional<InvokeOutcome> take(const Document& requester, std::uint32_t data_id);

  // The number of entries waiting, and what they cost against the bound.
  std::size_t size() const;
  std::size_t bytes() const;

  static std::size_t entry_cost(const InvokeOutcome& payload);

 private:
  struct State;
  // Shared with the close callbacks of the owners, which may run after the queue is gone.
  std::shared_ptr<State> state_;
};

// The channel group's handler: its one command, "fetch", answers the payload named by the
// channel-data header if the requesting document owns it, with "missing channel id header" or
// "data not found" otherwise.
bool handle_channel_fetch(CommandRequest&& request, ChannelDataQueue& queue);

}  // namespace orvanta
