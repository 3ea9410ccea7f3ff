#pragma once
// The request channel's native side: POSTs to http://ipc.localhost/<command> (or https) become
// command requests, and their answers become responses the page's fetch can read from any origin.

#include <memory>
#include <string>
#include <string_view>

#include "bridge/requests/command_request.h"
#include "bridge/requests/invoke_outcome.h"
#include "bridge/requests/web_request.h"
#include "support/result.h"

namespace orvanta {

// The web view whose scheme handler received the request.
struct RequestChannelSource {
  std::string window_label;
  std::string webview_label;
  bool webview_exists = true;  // false once the web view is being torn down
  // Where the web view's channels keep payloads too large to push.
  std::shared_ptr<ChannelDataQueue> channel_queue = {};
  // The process's invoke key: only a request that presents it has its body parsed. The key lives
  // until the process ends, so a view of it is enough.
  std::string_view invoke_key = {};
};

// Parses a POST whose body arrived whole into a request, stopping at the first failure; the failure
// text is the body the page receives. A request that presents another key than invoke_key keeps
// its body unparsed and gets a null payload; the dispatcher drops it. The reply channel, the
// labels and the sender are left for the caller.
Result<CommandRequest> parse_request_channel_post(WebRequest request, std::string_view invoke_key);

// Status 200 with the outcome's content type, the outcome header ("ok" or "error") and its body.
WebResponse outcome_response(InvokeOutcome outcome);

// A plain-text answer that is not an outcome (405, 413, 500).
WebResponse request_channel_failure(int status, std::string_view text);

// Answers OPTIONS, refuses other methods and bodies that did not arrive whole, parses a POST and
// hands it to dispatch with a reply channel that answers through respond; the command's sender is
// the request's document. respond may run on any thread, at most once per request. The request's
// body and headers move into the command.
void serve_request_channel(WebRequest request, const RequestChannelSource& source,
                           WebResponder respond,
                           const RequestSink& dispatch);

}  // namespace orvanta
