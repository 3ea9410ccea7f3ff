#pragma once
// A request-channel POST as WebView2 hands it over may lack what the network stack adds later (the
// Origin header) or its content (a POST whose body arrives as null). The shell neither guesses the
// sender nor runs the command without its arguments: the answer is one the page's bridge cannot
// read, so it sends the same message again over the message channel, where the sender is known.

#include "bridge/requests/web_request.h"

namespace orvanta::windows_backend {

// Whether a request to the request channel is a POST that arrived without its Origin header or,
// when content_missing, without its body.
bool arrived_incomplete(const WebRequest& request, bool content_missing);

// Readable by pages of any origin, but its body is not the JSON its content type says.
WebResponse message_channel_fallback();

}  // namespace orvanta::windows_backend
