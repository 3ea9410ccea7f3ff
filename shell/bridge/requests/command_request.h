#pragma once
// One command call from a page, as either transport delivers it to the dispatcher, and the shape
// of the owners that take it.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "bridge/permissions/request_grant.h"
#include "bridge/requests/document.h"
#include "bridge/requests/reply_channel.h"
#include "bridge/requests/web_request.h"
#include "support/url.h"

namespace orvanta {

class ChannelDataQueue;

// The call's arguments: a JSON value, or raw bytes when the page sent an ArrayBuffer, a typed
// array or an array.
using InvokePayload = std::variant<nlohmann::json, std::vector<std::uint8_t>>;

// The document that sent a request, for owners that answer it later (a Channel's messages, events):
// only that document is reached, and only it can fetch what is queued for it.
struct SendingDocument {
  Document document;  // no document when the transport cannot tell which one sent the request
  std::shared_ptr<ChannelDataQueue> channel_queue;
};

struct CommandRequest {
  // As the page named it; a plugin receives only the part after "|".
  std::string command;
  std::uint32_t callback = 0;  // the page's callback id that resolves its promise
  std::uint32_t error = 0;     // the one that rejects it
  Url origin;                  // where the request is taken to come from
  InvokePayload payload = nlohmann::json::object();
  std::vector<HttpHeader> headers;
  std::string invoke_key;  // as the page presented it
  std::string window_label;
  std::string webview_label;
  SendingDocument sender;
  // The grant the dispatcher's permission check found, with its entries and scopes; none for a
  // command the table does not check.
  RequestGrant grant;
  ReplyChannel reply;
};

// Where a transport hands each request it has read; taken by reference, so that the request is
// not moved once more on its way.
using RequestSink = std::function<void(CommandRequest&& request)>;

// An owner of commands: returns whether it took the request. One that took it answers through
// the request's reply channel, now or later, and may take values out of the request; one that did
// not leaves the answer to the dispatcher. Taken by reference, like the sink above: a request that
// went by value would be moved twice on its way into every owner.
using CommandHandler = std::function<bool(CommandRequest&& request)>;

}  // namespace orvanta
