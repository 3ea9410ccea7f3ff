#include "bridge/transports/message_channel.h"

#include <limits>
#include <string>

#include "bridge/transports/bridge_limits.h"
#include "bridge/bridge_names.h"
#include "bridge/transports/callback_script.h"
#include "bridge/text/json_parse.h"
#include "bridge/text/json_text.h"
#include "support/url.h"

namespace orvanta {
namespace {

using nlohmann::json;

std::string field_error(std::string_view field, const json& value, std::string_view expected) {
  return "invalid type: " + json_kind_text(value) + ", expected " + std::string(expected) +
         " for field `" + std::string(field) + "`";
}

// An absent key and a null value both leave an optional field at its default.
const json* optional_field(const json& object, const char* key) {
  const auto found = object.find(key);
  if (found == object.end() || found->is_null()) return nullptr;
  return &*found;
}

std::string missing_field(const char* key) { return std::string("missing field `") + key + "`"; }

Result<const json*> required_field(const json& object, const char* key) {
  const auto found = object.find(key);
  if (found == object.end()) return make_error(missing_field(key));
  return &*found;
}

// The field's text, taken out of the parsed message, which is not needed afterwards.
Result<std::string> string_field(json& object, const char* key) {
  const auto found = object.find(key);
  if (found == object.end()) return make_error(missing_field(key));
  if (!found->is_string()) return make_error(field_error(key, *found, "a string"));
  return std::move(found->get_ref<std::string&>());
}

Result<std::uint32_t> id_field(const json& object, const char* key) {
  auto field = required_field(object, key);
  if (!field) return make_error(field.error());
  const json& value = **field;
  if (value.is_number_unsigned()) {
    const auto id = value.get<std::uint64_t>();
    if (id <= std::numeric_limits<std::uint32_t>::max()) return static_cast<std::uint32_t>(id);
  }
  if (value.is_number_integer()) {
    return make_error("invalid value: " + json_kind_text(value) + ", expected u32 for field `" +
                      key + "`");
  }
  return make_error(field_error(key, value, "u32"));
}

Result<void> read_options(const json& options, ParsedMessage& message) {
  if (!options.is_object()) return make_error(field_error("options", options, "a map"));
  if (const json* headers = optional_field(options, "headers")) {
    if (!headers->is_object()) return make_error(field_error("headers", *headers, "a map"));
    for (const auto& [name, value] : headers->items()) {
      if (!value.is_string()) return make_error(field_error(name, value, "a string"));
      message.request.headers.push_back({name, value.get<std::string>()});
    }
  }
  if (const json* blocked = optional_field(options, "customProtocolIpcBlocked")) {
    if (!blocked->is_boolean()) {
      return make_error(field_error("customProtocolIpcBlocked", *blocked, "a boolean"));
    }
    message.custom_protocol_ipc_blocked = blocked->get<bool>();
  }
  return {};
}

// Fills the message in place, field by field in the order the page learns of failures.
Result<void> read_message(std::string_view text, const Document& document, ParsedMessage& parsed) {
  // The bound is checked before the parser holds a copy of the text.
  if (text.size() > kMaxMessageTextBytes) {
    return make_error("message too large: " + std::to_string(text.size()) +
                      " bytes, the limit is " + std::to_string(kMaxMessageTextBytes));
  }
  json message;
  try {
    message = parse_json_text(text);
  } catch (const json::exception& error) {
    return make_error(error.what());
  }
  if (!message.is_object()) {
    return make_error("invalid type: " + json_kind_text(message) + ", expected a message object");
  }

  CommandRequest& request = parsed.request;
  auto command = string_field(message, "cmd");
  if (!command) return make_error(command.error());
  request.command = std::move(*command);
  auto callback = id_field(message, "callback");
  if (!callback) return make_error(callback.error());
  request.callback = *callback;
  auto error = id_field(message, "error");
  if (!error) return make_error(error.error());
  request.error = *error;
  // The page always sends a payload; a missing one is the unit value, as null.
  if (auto found = message.find("payload"); found != message.end()) {
    request.payload = std::move(*found);
  } else {
    request.payload = json();
  }
  if (const json* options = optional_field(message, "options")) {
    if (auto read = read_options(*options, parsed); !read) return make_error(read.error());
  }
  auto invoke_key = string_field(message, bridge_names::kInvokeKeyField);
  if (!invoke_key) return make_error(invoke_key.error());
  request.invoke_key = std::move(*invoke_key);

  // The engine's origin, not the document's URL: a sandboxed frame has the URL of its site but an
  // opaque origin ("null"), which is no URL and so counts as remote.
  const DocumentFacts& facts = document.facts();
  if (const Url* origin = document.origin_url()) request.origin = *origin;
  request.window_label = facts.window_label;
  request.webview_label = facts.webview_label;
  return {};
}

}  // namespace

Result<ParsedMessage> parse_message(std::string_view text, const Document& document) {
  ParsedMessage parsed;
  if (auto read = read_message(text, document, parsed); !read) return make_error(read.error());
  return parsed;
}

std::string message_failure_script(std::string_view error_text) {
  return "console.error(" + json_string_literal(error_text) + ")";
}

MessageAnswer message_answer(InvokeOutcome outcome, const MessageAnswerRoute& route, const Document& document,
                             ChannelDataQueue* queue) {
  const bool may_use_channel =
      queue && !route.custom_protocol_ipc_blocked && !route.is_channel_fetch;
  const auto callback = [](std::uint32_t id, std::string text) {
    return MessageAnswer{MessageAnswer::Kind::Callback, id, std::move(text)};
  };
  const auto through_channel = [&]() {
    auto script = single_answer_script(route.callback, std::move(outcome), document, *queue);
    if (!script) return callback(route.error, json_string_literal(script.error()));
    return MessageAnswer{MessageAnswer::Kind::Script, 0, std::move(script).value()};
  };
  switch (outcome.kind) {
    case InvokeOutcome::Kind::Rejected:
      return callback(route.error, std::move(outcome.json_text));
    case InvokeOutcome::Kind::ResolvedJson: {
      const std::string& text = outcome.json_text;
      const bool structured = !text.empty() && (text.front() == '{' || text.front() == '[');
      if (structured && may_use_channel) return through_channel();
      return callback(route.callback, std::move(outcome.json_text));
    }
    case InvokeOutcome::Kind::ResolvedBytes:
      if (may_use_channel) return through_channel();
      return callback(route.callback, bytes_json_array(outcome.bytes));
  }
  return {};
}

std::string message_answer_script(InvokeOutcome outcome, const MessageAnswerRoute& route,
                                  const Document& document, ChannelDataQueue* queue) {
  MessageAnswer answer = message_answer(std::move(outcome), route, document, queue);
  if (answer.kind == MessageAnswer::Kind::Script) return std::move(answer.text);
  return run_callback_script(answer.callback, answer.text);
}

void receive_message(std::string_view text, SendingDocument sender, const RequestSink& dispatch,
                     MessageReply reply) {
  // Nothing could answer it, and a command must not act for a page that is no longer there.
  if (!sender.document.alive()) return;
  ParsedMessage parsed;
  if (auto read = read_message(text, sender.document, parsed); !read) {
    sender.document.evaluate(message_failure_script(read.error()));
    return;
  }
  CommandRequest& request = parsed.request;
  const MessageAnswerRoute route{request.callback, request.error,
                                 parsed.custom_protocol_ipc_blocked,
                                 request.command == bridge_names::kChannelFetchCommand};
  if (reply) {
    request.reply = ReplyChannel([route, document = sender.document, queue = sender.channel_queue,
                                  reply = std::move(reply)](InvokeOutcome outcome) {
      reply(message_answer(std::move(outcome), route, document, queue.get()));
    });
  } else {
    request.reply = ReplyChannel(
        [route, document = sender.document, queue = sender.channel_queue](InvokeOutcome outcome) {
          document.evaluate(message_answer_script(std::move(outcome), route, document, queue.get()));
        });
  }
  request.sender = std::move(sender);
  dispatch(std::move(request));
}

}  // namespace orvanta
