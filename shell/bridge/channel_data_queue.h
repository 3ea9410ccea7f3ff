#pragma once
// Payloads too large to push into a page by script wait here until the page fetches them through
// the request channel.

#include <cstdint>
#include <mutex>
#include <optional>
#include <unordered_map>

#include "bridge/command_request.h"
#include "bridge/invoke_outcome.h"

namespace orvanta {

class ChannelDataQueue {
 public:
  // Keeps a resolved payload under a new data id from the process-wide counter.
  std::uint32_t store(InvokeOutcome payload);
  // Removes and returns the payload; a data id is fetched at most once.
  std::optional<InvokeOutcome> take(std::uint32_t data_id);
  std::size_t size() const;

 private:
  mutable std::mutex mutex_;
  std::unordered_map<std::uint32_t, InvokeOutcome> entries_;
};

// The channel group's handler: its one command, "fetch", answers the payload named by the
// channel-data header, with "missing channel id header" or "data not found" otherwise.
bool handle_channel_fetch(CommandRequest request, ChannelDataQueue& queue);

}  // namespace orvanta
