#pragma once
// The message channel's native side: a page's text message becomes a command request, and its
// answer goes back as scripts evaluated in that page.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "bridge/transports/channel.h"
#include "bridge/transports/channel_data_queue.h"
#include "bridge/requests/command_request.h"
#include "bridge/requests/invoke_outcome.h"
#include "bridge/requests/message_answer.h"
#include "support/result.h"

namespace orvanta {

struct ParsedMessage {
  CommandRequest request;  // without a reply channel
  bool custom_protocol_ipc_blocked = false;
};

// Parses the JSON text of a message from the document; unknown keys are ignored. The origin and
// the labels are the document's as the engine reports them, never what the page wrote. A text
// longer than kMaxMessageTextBytes is not parsed. The failure text is what the page's console
// receives.
Result<ParsedMessage> parse_message(std::string_view text, const Document& document);

// console.error("<failure text>")
std::string message_failure_script(std::string_view error_text);

// What decides how a message-channel answer travels.
struct MessageAnswerRoute {
  std::uint32_t callback = 0;
  std::uint32_t error = 0;
  bool custom_protocol_ipc_blocked = false;
  bool is_channel_fetch = false;  // the fetch's own answer must not be queued again
};

// The script that delivers the answer to the document; objects, arrays and bytes go through the
// single-answer channel (and so through the queue, for that document) unless the route rules that
// out, or there is no queue. An answer the queue cannot take rejects the request with the queue's
// text.
std::string message_answer_script(InvokeOutcome outcome, const MessageAnswerRoute& route,
                                  const Document& document, ChannelDataQueue* queue);
// The same answer in parts: a callback's value, or the script the single-answer channel needs.
// message_answer_script is the script form of exactly this.
MessageAnswer message_answer(InvokeOutcome outcome, const MessageAnswerRoute& route, const Document& document,
                             ChannelDataQueue* queue);

// Parses the message and hands the request to dispatch with a reply channel that answers through
// scripts run in the sending document, or through reply when the engine gives one; a message that
// does not parse gets the console error and no answer. A message from a document that is gone is
// dropped.
void receive_message(std::string_view text, SendingDocument sender, const RequestSink& dispatch,
                     MessageReply reply = {});

}  // namespace orvanta
