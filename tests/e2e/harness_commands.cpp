/*
 * Answers a few harness_ commands that let a test page exercise channels, late replies, the
 * channel queue and binary payloads, and passes other commands on to handle_command. The handler
 * picks by command name; the streaming commands check their arguments on the calling thread, then
 * post the sending to a shared pool of two workers. The command's own reply and the channel's
 * messages thus travel separately, and a page must not count on their order. Message contents are
 * computed from an index and a size, so a receiver can work out what it should have got.
 */
#include "harness_commands.h"

#include <asio/post.hpp>
#include <asio/thread_pool.hpp>

#include <array>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "bridge/transports/channel.h"
#include "bridge/commands/command_arguments.h"
#include "lib/command_handler.h"
#include "support/result.h"

namespace orvanta::e2e {
namespace {

using nlohmann::json;

// Each of these needs care on its way into a page: escapes in JSON, the end of a script element,
// line terminators of JavaScript, and UTF-8 of two, three and four bytes.
constexpr std::array<std::string_view, 12> kTextPieces = {
    "a", "b", "\"", "\\", "\xC3\xA9", "\xE2\x82\xAC", "\n", "</script>", "'", "\xE2\x80\xA8",
    "\xF0\x9F\x98\x80", "z"};

// The largest message a page may ask for; far above what the benchmarks need.
constexpr std::uint64_t kLargestMessage = 64u * 1024 * 1024;

// The length counts pieces, not bytes, and the index shifts the starting piece so that
// neighbouring messages differ. With index 10 and length 3 the pieces are numbers 10, 11 and 0:
// the four-byte character, "z" and "a".
std::string streamed_text(std::size_t index, std::size_t length) {
  std::string text;
  for (std::size_t j = 0; j < length; ++j) text += kTextPieces[(index + j) % kTextPieces.size()];
  return text;
}

// Values wrap at 256: for index 1, byte 2 is 7 + 26 = 33 and byte 20 is 267, stored as 11.
std::vector<std::uint8_t> streamed_bytes(std::size_t index, std::size_t size) {
  std::vector<std::uint8_t> bytes(size);
  for (std::size_t j = 0; j < size; ++j) bytes[j] = static_cast<std::uint8_t>(7 * index + 13 * j);
  return bytes;
}

// Real streaming commands answer at once and send later from another thread; so do these. The
// pool lives until the process ends.
asio::thread_pool& workers() {
  // Allocated and never deleted, so no destructor joins the workers at exit, where a sleeping or
  // sending task would hold up the end of the process.
  static auto* pool = new asio::thread_pool(2);
  return *pool;
}

enum class Kind { Json, Bytes };

// For Bytes the size is in bytes. For Json it depends on the command: stream() takes it as a
// number of text pieces, channel_answer() as the length of the whole JSON text.
struct Message {
  Kind kind;
  std::size_t size;
};

// Negative and fractional sizes fail the unsigned check. The limit is tested on the 64-bit value,
// before the cast to size_t could cut it short.
std::optional<Message> read_message(const json& kind, const json& size) {
  if (!kind.is_string() || !size.is_number_unsigned()) return std::nullopt;
  const auto bytes = size.get<std::uint64_t>();
  if (bytes > kLargestMessage) return std::nullopt;
  const auto& name = kind.get_ref<const std::string&>();
  if (name != "json" && name != "bytes") return std::nullopt;
  return Message{name == "json" ? Kind::Json : Kind::Bytes, static_cast<std::size_t>(bytes)};
}

Result<Channel> channel_of(const CommandRequest& request) {
  auto argument = json_argument(request.payload, request.command, "channel");
  if (!argument) return make_error(argument.error());
  auto channel = Channel::from_request(request, **argument);
  if (!channel) return argument_error(request.command, "channel", channel.error());
  return channel;
}

Result<void> stream(const CommandRequest& request) {
  auto channel = channel_of(request);
  if (!channel) return make_error(channel.error());
  auto plan = json_argument(request.payload, request.command, "messages");
  if (!plan) return make_error(plan.error());
  if (!(*plan)->is_array()) {
    return argument_error(request.command, "messages", "expected an array of [kind, size]");
  }
  // The whole plan is read before anything is posted, so one bad entry means that no message is
  // sent. An empty array is accepted and sends nothing.
  std::vector<Message> messages;
  for (const auto& entry : **plan) {
    auto message = entry.is_array() && entry.size() == 2 ? read_message(entry[0], entry[1])
                                                         : std::nullopt;
    if (!message) {
      return argument_error(request.command, "messages",
                            "each entry is [\"json\" or \"bytes\", a size of at most 64 MiB]");
    }
    messages.push_back(*message);
  }
  // The channel travels into the task and ends with it, after the last message.
  asio::post(workers(), [channel = std::move(channel).value(), messages = std::move(messages)] {
    // One task sends the whole list in order on one worker, and i goes into the contents, so a
    // page can detect a lost or swapped message.
    for (std::size_t i = 0; i < messages.size(); ++i) {
      if (messages[i].kind == Kind::Bytes) {
        (void)channel.send_bytes(streamed_bytes(i, messages[i].size));
      } else {
        (void)channel.send(json{{"index", i}, {"text", streamed_text(i, messages[i].size)}});
      }
    }
  });
  return {};
}

Result<void> channel_answer(const CommandRequest& request) {
  auto channel = channel_of(request);
  if (!channel) return make_error(channel.error());
  auto kind = json_argument(request.payload, request.command, "kind");
  if (!kind) return make_error(kind.error());
  auto size = json_argument(request.payload, request.command, "size");
  if (!size) return make_error(size.error());
  auto message = read_message(**kind, **size);
  // A JSON string needs two characters for its quotes, so a smaller size cannot be met and would
  // make the subtraction below wrap round.
  if (!message || (message->kind == Kind::Json && message->size < 2)) {
    return argument_error(request.command, "kind",
                          "expected kind \"json\" (size at least 2) or \"bytes\", size at most "
                          "64 MiB");
  }
  // The letter "a" needs no escape, so the serialized string has exactly the size asked for: size
  // 5 gives three letters and two quotes.
  asio::post(workers(), [channel = std::move(channel).value(), message = *message] {
    if (message.kind == Kind::Bytes) {
      (void)channel.send_bytes(streamed_bytes(0, message.size));
    } else {
      (void)channel.send(json(std::string(message.size - 2, 'a')));
    }
  });
  return {};
}

// Answers with the value once the delay has passed, from a worker thread, as a slow command does.
bool answer_later(CommandRequest&& request) {
  // A missing delay, a negative one and one above a minute get the same refusal. The limit matters
  // because the wait occupies one of the two workers.
  auto delay = json_argument(request.payload, request.command, "ms");
  if (!delay || !(*delay)->is_number_unsigned() || (*delay)->get<unsigned>() > 60000) {
    request.reply.reject_text(argument_error(request.command, "ms", "expected milliseconds, at most 60000").text);
    return true;
  }
  const auto* payload = std::get_if<json>(&request.payload);
  // Without a "value", or with a payload that is not JSON, the answer is null.
  json value = payload && payload->contains("value") ? (*payload)["value"] : json();
  // The reply is copied into the task because the request is gone by the time the delay has
  // passed.
  asio::post(workers(), [reply = request.reply, ms = (*delay)->get<unsigned>(), value = std::move(value)] {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    reply.resolve(value);
  });
  return true;
}

bool handle_harness_command(CommandRequest&& request) {
  if (request.command == "harness_later") return answer_later(std::move(request));
  if (request.command == "harness_queue") {
    // Queues a payload for the calling document and tells it the data id, as a channel would
    // before its page fetches.
    if (!request.sender.channel_queue) return request.reply.reject_text("no channel queue"), true;
    // The outcome holds JSON text that is already serialized, hence the quotes inside the string.
    auto stored = request.sender.channel_queue->store(
        request.sender.document, InvokeOutcome{InvokeOutcome::Kind::ResolvedJson, "\"queued for its page\"", {}});
    if (!stored) return request.reply.reject_text(stored.error()), true;
    request.reply.resolve(*stored);
    return true;
  }
  if (request.command == "harness_payload_size") {
    // Null tells the page that its payload did not arrive as raw bytes; an empty byte payload
    // gives 0 instead.
    const auto* bytes = std::get_if<std::vector<std::uint8_t>>(&request.payload);
    request.reply.resolve(bytes ? json(bytes->size()) : json());
    return true;
  }
  Result<void> started;
  if (request.command == "harness_stream") {
    started = stream(request);
  } else if (request.command == "harness_channel_answer") {
    started = channel_answer(request);
  } else if (request.command == "harness_presented_key") {
    request.reply.resolve(json(request.invoke_key));
    return true;
  } else {
    return handle_command(std::move(request));
  }
  // Reached by the two channel commands alone. Success means that the sending was queued, not that
  // it is done; a refusal means that nothing was posted.
  if (started) {
    request.reply.resolve(nullptr);
  } else {
    request.reply.reject_text(started.error());
  }
  return true;
}

}  // namespace

CommandHandler harness_command_handler() {
  return handle_harness_command;
}

}  // namespace orvanta::e2e
