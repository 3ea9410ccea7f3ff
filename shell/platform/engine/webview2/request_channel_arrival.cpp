/*
 * Recognises a request-channel POST that reached the shell with a part missing and builds the
 * answer given in its place. The method and URL are tested first, so other traffic is never judged
 * by its headers. WebViewHost::on_request asks here before it takes a deferral or posts the
 * request to its route, so an incomplete command does not run.
 */
#include "platform/engine/webview2/request_channel_arrival.h"

#include <string_view>

#include "bridge/bridge_names.h"
#include "bridge/local_hosts.h"
#include "support/ascii_case.h"

namespace orvanta::windows_backend {
namespace {

bool is_request_channel(std::string_view url) {
  for (const std::string_view scheme : {"http://", "https://"}) {
    if (!url.starts_with(scheme)) continue;
    url.remove_prefix(scheme.size());
    // The host must be followed directly by a slash, so a longer host that merely begins with the
    // same text, or one with a port, does not match. The first test also guards substr, which
    // throws when its start lies past the end.
    return url.starts_with(local_hosts::kRequestChannel) &&
           url.substr(local_hosts::kRequestChannel.size()).starts_with('/');
  }
  return false;
}

bool has_header(const WebRequest& request, std::string_view name) {
  for (const auto& header : request.headers) {
    if (ascii_equal_ignoring_case(header.name, name)) return true;
  }
  return false;
}

}  // namespace

bool arrived_incomplete(const WebRequest& request, bool content_missing) {
  if (request.method != "POST" || !is_request_channel(request.url)) return false;
  // Only the header's presence counts: an Origin with an empty value is still an arrived one.
  return content_missing || !has_header(request, "Origin");
}

WebResponse message_channel_fallback() {
  WebResponse response;
  response.status = 503;
  response.reason = "Service Unavailable";
  // The outcome header is exposed but not sent, so a page's script can see that it is absent.
  response.headers = {{"Content-Type", "application/json"},
                      {"Access-Control-Allow-Origin", "*"},
                      {"Access-Control-Expose-Headers", bridge_names::kOutcomeHeader}};
  constexpr std::string_view kText = "the request arrived incomplete; send it over the message channel";
  response.body = std::string(kText);
  return response;
}

}  // namespace orvanta::windows_backend
