#include "runtime/window_request.h"

#include "bridge/local_hosts.h"
#include "bridge/local_content/local_content_scheme.h"
#include "bridge/transports/message_channel.h"
#include "bridge/transports/request_channel.h"
#include "context/browser_arguments.h"
#include "context/window_url.h"

namespace orvanta {
namespace {

// Every web view serves the embedded files at the program's base address; the handler is bound to
// the web view's origin, computed once from the address it starts on.
platform::RequestRoute local_content_route(const AppContext& context, const Url& start_url,
                                           bool use_https_scheme, bool custom_schemes) {
  auto handler = std::make_shared<LocalContentHandler>(
      make_local_content_handler(context, window_origin(start_url, use_https_scheme, custom_schemes)));
  return {local_content_host(), std::string(kLocalScheme),
          [handler](WebRequest request, WebResponder respond) {
            request.url = local_content_request_url(request.url);
            (*handler)(request, respond);
          },
          true};
}

// The request channel of one web view: POSTs to ipc.localhost become commands for the dispatcher.
// Both forms are taken whatever the web view's scheme setting: the bridge uses one, and the other
// must not reach the network either.
platform::RequestRoute request_channel_route(const std::string& label, const WindowWiring& wiring) {
  return {
      std::string(local_hosts::kRequestChannel),
      std::string(local_hosts::kRequestChannelScheme),
      [dispatch = wiring.dispatch,
       source = RequestChannelSource{label, label, true, wiring.channel_queue, wiring.invoke_key}](
          WebRequest request, WebResponder respond) {
        serve_request_channel(std::move(request), source, std::move(respond), dispatch);
      }};
}

}  // namespace

Result<platform::WindowRequest> window_request(const WindowDefinition& definition,
                                               const WindowWiring& wiring,
                                               std::vector<std::string> document_scripts) {
  const bool https = definition.use_https_scheme;
  const bool custom_schemes = wiring.addressing.custom_schemes;
  const std::string base = custom_schemes ? local_custom_scheme_address() : local_base_address(https);
  auto start = resolve_window_url(definition.url, parse_url(base).value());
  if (!start) return make_error(start.error());
  platform::WindowRequest request;
  request.definition = definition;
  request.start_url = start->href();
  request.webview.routes.push_back(local_content_route(wiring.context, *start, https, custom_schemes));
  request.webview.routes.push_back(request_channel_route(definition.label, wiring));
  request.webview.on_message = [dispatch = wiring.dispatch,
                                queue = wiring.channel_queue](platform::WebMessage message) {
    receive_message(message.text, SendingDocument{std::move(message.document), queue}, dispatch,
                    std::move(message.reply));
  };
  request.browser_arguments = browser_arguments(definition);
  request.data_folder = webview_data_folder(wiring.folders, wiring.context.config.identifier);
  request.app_identifier = wiring.context.config.identifier;
  request.icon = wiring.context.default_window_icon;
  request.webview.document_scripts = std::move(document_scripts);
  return request;
}

}  // namespace orvanta
