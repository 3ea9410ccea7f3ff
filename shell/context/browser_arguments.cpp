#include "context/browser_arguments.h"

#include "context/proxy_url.h"

namespace orvanta {

std::string browser_arguments(const WindowDefinition& definition) {
  if (definition.additional_browser_args) return *definition.additional_browser_args;
  std::string arguments(kDefaultBrowserArguments);
  // Every web view of the shell may play media without a user gesture.
  arguments += " --autoplay-policy=no-user-gesture-required";
  if (definition.proxy_url) {
    if (auto proxy = parse_proxy_url(*definition.proxy_url)) {
      arguments += proxy->kind == ProxyEndpoint::Kind::Socks5 ? " --proxy-server=socks5://"
                                                              : " --proxy-server=http://";
      arguments += proxy->host + ":" + std::to_string(proxy->port);
    }
  }
  return arguments;
}

}  // namespace orvanta
