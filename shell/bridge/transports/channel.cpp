/*
 * Sends numbered messages to one page callback, choosing the route by size. A small message is
 * written into the script itself; a large one is stored in the data queue, and the script carries
 * only its data id and fetches the payload. Both routes draw their index from one counter in the
 * state that copies of a channel share, and that state's destructor sends the end marker. A single
 * answer uses the same queue and fetch script but has no index.
 */
#include "bridge/transports/channel.h"

#include <atomic>

#include "bridge/bridge_names.h"
#include "bridge/transports/callback_script.h"
#include "bridge/transports/header_values.h"
#include "bridge/text/json_text.h"

namespace orvanta {
namespace {

// invoke(fetch, null, { headers: { <data header>: "<id>" } }).then(<then>).catch(console.error)
std::string fetch_script(std::uint32_t data_id, std::string_view then_body) {
  std::string script = internals_member("invoke(");
  script += json_string_literal(bridge_names::kChannelFetchCommand);
  script += ", null, { headers: { ";
  script += json_string_literal(bridge_names::kChannelDataHeader);
  script += ": ";
  script += json_string_literal(std::to_string(data_id));
  script += " } }).then((response) => ";
  script += then_body;
  script += ").catch(console.error)";
  return script;
}

// The message is pasted in as a script expression, not quoted: it may be JSON, a constructor call,
// or the name "response", which refers to the parameter of the arrow function in fetch_script.
std::string message_expression(std::string_view message, std::uint32_t index) {
  return "{ message: " + std::string(message) + ", index: " + std::to_string(index) + " }";
}

}  // namespace

std::optional<std::uint32_t> parse_channel_argument(std::string_view argument) {
  const std::string_view prefix = bridge_names::kChannelArgumentPrefix;
  if (!argument.starts_with(prefix)) return std::nullopt;
  return parse_decimal_u32(argument.substr(prefix.size()));
}

// Owned jointly by the copies of a channel, so its destructor runs once, when the last of them
// goes.
struct Channel::State {
  std::uint32_t id = 0;
  std::atomic<std::uint32_t> next_index{0};
  Document document;
  std::shared_ptr<ChannelDataQueue> queue;

  ~State() {
    // The marker carries the index the next message would have had, which equals the number sent:
    // after messages 0, 1 and 2 it says 3.
    const std::string end =
        "{ end: true, index: " + std::to_string(next_index.load(std::memory_order_acquire)) + " }";
    try {
      document.evaluate(run_callback_expression(id, end));
    } catch (...) {
      // A page that can no longer be reached does not need the end marker.
    }
  }

  void push_inline(std::string_view message) {
    // The atomic step gives concurrent senders different indexes, but their scripts may still be
    // evaluated in another order.
    const std::uint32_t index = next_index.fetch_add(1, std::memory_order_acq_rel);
    document.evaluate(run_callback_expression(id, message_expression(message, index)));
  }

  // The payload is queued before an index is taken: a message that could not be queued must not
  // leave a gap the page would wait on forever.
  Result<void> push_queued(InvokeOutcome payload) {
    if (!queue) {
      return make_error("channel " + std::to_string(id) + " has no queue for large messages");
    }
    auto data_id = queue->store(document, std::move(payload));
    if (!data_id) return make_error(data_id.error());
    const std::uint32_t index = next_index.fetch_add(1, std::memory_order_acq_rel);
    // The index is fixed now, though the payload arrives only when the fetch completes; a small
    // message sent later can reach the callback first, with a higher index.
    document.evaluate(
        fetch_script(*data_id, run_callback_expression(id, message_expression("response", index))));
    return {};
  }
};

Channel::Channel(std::uint32_t id, Document document, std::shared_ptr<ChannelDataQueue> queue)
    : state_(std::make_shared<State>()) {
  state_->id = id;
  state_->document = std::move(document);
  state_->queue = std::move(queue);
}

Result<Channel> Channel::from_argument(const nlohmann::json& argument, Document document,
                                       std::shared_ptr<ChannelDataQueue> queue) {
  std::optional<std::uint32_t> id;
  // A value of another kind leaves the id empty, as a malformed string does, so both end in the
  // same error.
  if (argument.is_string()) id = parse_channel_argument(argument.get_ref<const std::string&>());
  if (!id) {
    return make_error("invalid channel value " + json_kind_text(argument) +
                      ", expected a string of the form " + bridge_names::kChannelArgumentPrefix +
                      "<id>");
  }
  return Channel(*id, std::move(document), std::move(queue));
}

Result<Channel> Channel::from_request(const CommandRequest& request,
                                      const nlohmann::json& argument) {
  // A missing queue is refused here at once, while from_argument accepts one and fails only when a
  // large message is sent.
  if (!request.sender.document.valid() || !request.sender.channel_queue) {
    return make_error("the page that sent " + request.command +
                      " cannot be reached for channel messages");
  }
  return from_argument(argument, request.sender.document, request.sender.channel_queue);
}

std::uint32_t Channel::id() const {
  return state_->id;
}

std::uint32_t Channel::next_index() const {
  return state_->next_index.load(std::memory_order_acquire);
}

Result<void> Channel::send(const nlohmann::json& value) const {
  auto text = write_json(value);
  if (!text) return make_error(text.error());
  // Measured on the written JSON, quotes and escapes included: 8191 bytes go inline, 8192 are
  // queued.
  if (text->size() < kChannelInlineJsonLimit) {
    state_->push_inline(*text);
    return {};
  }
  return state_->push_queued(
      InvokeOutcome{InvokeOutcome::Kind::ResolvedJson, std::move(*text), {}});
}

Result<void> Channel::send_bytes(std::span<const std::uint8_t> bytes) const {
  if (bytes.size() < kChannelInlineBytesLimit) {
    // The page receives an ArrayBuffer. In decimal a byte can take four characters, so the largest
    // inline payload, 1023 bytes, becomes about 4 KB of script.
    state_->push_inline("new Uint8Array(" + bytes_json_array(bytes) + ").buffer");
    return {};
  }
  return state_->push_queued(InvokeOutcome::resolved_bytes({bytes.begin(), bytes.end()}));
}

Result<std::string> single_answer_script(std::uint32_t callback_id, InvokeOutcome payload,
                                         const Document& document, ChannelDataQueue& queue) {
  // The payload is in the queue before the script exists. If the caller never runs the returned
  // script, the entry keeps counting against the queue's bound until the document closes.
  auto data_id = queue.store(document, std::move(payload));
  if (!data_id) return make_error(data_id.error());
  return fetch_script(*data_id, run_callback_expression(callback_id, "response"));
}

}  // namespace orvanta
