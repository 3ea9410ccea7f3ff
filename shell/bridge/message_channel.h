#pragma once
// The message channel's native side: a page's text message becomes a command request, and its
// answer goes back as scripts evaluated in that page.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "bridge/channel.h"
#include "bridge/channel_data_queue.h"
#include "bridge/command_request.h"
#include "bridge/invoke_outcome.h"
#include "support/result.h"
#include "support/url.h"

namespace orvanta {

// The web view that sent the message, and the URL of the document in it that sent it.
struct MessageSource {
  Url document_url;
  std::string window_label;
  std::string webview_label;
};

struct ParsedMessage {
  CommandRequest request;  // without a reply channel
  bool custom_protocol_ipc_blocked = false;
};

// Parses the JSON text of a message; unknown keys are ignored. The failure text is what the page's
// console receives.
Result<ParsedMessage> parse_message(std::string_view text, const MessageSource& source);

// console.error("<failure text>")
std::string message_failure_script(std::string_view error_text);

// What decides how a message-channel answer travels.
struct MessageAnswerRoute {
  std::uint32_t callback = 0;
  std::uint32_t error = 0;
  bool custom_protocol_ipc_blocked = false;
  bool is_channel_fetch = false;  // the fetch's own answer must not be queued again
};

// The script that delivers the answer; objects, arrays and bytes go through the single-answer
// channel (and so through the queue) unless the route rules that out.
std::string message_answer_script(InvokeOutcome outcome, const MessageAnswerRoute& route,
                                  ChannelDataQueue& queue);

// Parses the message and hands the request to dispatch with a reply channel that answers through
// scripts run in the sending document; a message that does not parse gets the console error and no answer.
void receive_message(std::string_view text, const MessageSource& source, Document document,
                     std::shared_ptr<ChannelDataQueue> queue,
                     const RequestSink& dispatch);

}  // namespace orvanta
