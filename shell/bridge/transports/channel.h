#pragma once
// A stream of values from the native side to one page function. Small values are pushed by
// script; larger ones wait in the channel data queue and the pushed script fetches them.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "bridge/transports/channel_data_queue.h"
#include "bridge/requests/invoke_outcome.h"
#include "support/result.h"

namespace orvanta {

// JSON shorter than this, and bytes shorter than the next, are pushed inline.
inline constexpr std::size_t kChannelInlineJsonLimit = 8192;
inline constexpr std::size_t kChannelInlineBytesLimit = 1024;

// The id from a channel argument "__CHANNEL__:<id>".
std::optional<std::uint32_t> parse_channel_argument(std::string_view argument);

// Copies share one stream, bound to one document: its messages reach only that document, and only
// it can fetch what waits in the queue for it. When the last copy goes, the page is told that the
// stream has ended.
class Channel {
 public:
  Channel(std::uint32_t id, Document document, std::shared_ptr<ChannelDataQueue> queue);

  // From a command argument; anything but a string of the channel form fails.
  static Result<Channel> from_argument(const nlohmann::json& argument, Document document,
                                       std::shared_ptr<ChannelDataQueue> queue);
  // A channel argument of a request, bound to the document that sent the request.
  static Result<Channel> from_request(const CommandRequest& request,
                                      const nlohmann::json& argument);

  std::uint32_t id() const;
  // The index the next message will carry.
  std::uint32_t next_index() const;

  // Fail when the value cannot be written as JSON or a large one cannot be queued (the queue is
  // full, the document is gone); nothing is sent then and no index is used up.
  Result<void> send(const nlohmann::json& value) const;
  Result<void> send_bytes(std::span<const std::uint8_t> bytes) const;

 private:
  struct State;
  std::shared_ptr<State> state_;
};

// The one answer of a message-channel request, as the channel path delivers it: the payload waits
// in the queue for the document and the script fetches it and hands it to the callback unwrapped.
// Fails as the queue's store does.
Result<std::string> single_answer_script(std::uint32_t callback_id, InvokeOutcome payload,
                                         const Document& document, ChannelDataQueue& queue);

}  // namespace orvanta
