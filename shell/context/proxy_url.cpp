/*
 * Reduces a proxy URL to a kind, a host and a port. The general URL parser runs first, then
 * scheme, host and port are checked in that order, and the first failure returns an error that
 * quotes the whole text.
 */
#include "context/proxy_url.h"

#include <algorithm>

#include "support/url.h"

namespace orvanta {
namespace {

bool is_name_char(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '.' || c == '_';
}

bool is_ipv6_char(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F') || c == ':' ||
         c == '.';
}

// The host ends up in the browser's command line, where a space would end the switch, so just
// these characters pass. Brackets need something between them: "[::1]" passes and "[]" does not.
bool is_plain_host(std::string_view host) {
  if (host.empty()) return false;
  if (host.front() == '[') {
    return host.size() > 2 && host.back() == ']' &&
           std::all_of(host.begin() + 1, host.end() - 1, is_ipv6_char);
  }
  return std::all_of(host.begin(), host.end(), is_name_char);
}

Error proxy_error(std::string_view text, std::string_view reason) {
  return make_error("invalid proxy URL `" + std::string(text) + "`: " + std::string(reason));
}

}  // namespace

Result<ProxyEndpoint> parse_proxy_url(std::string_view text) {
  auto url = parse_url(text);
  if (!url) return proxy_error(text, url.error());
  ProxyEndpoint endpoint;
  if (url->scheme == "http") {
    endpoint.kind = ProxyEndpoint::Kind::Http;
  } else if (url->scheme == "socks5") {
    endpoint.kind = ProxyEndpoint::Kind::Socks5;
  } else {
    return proxy_error(text, "the scheme must be `http` or `socks5`");
  }
  if (!url->host || !is_plain_host(*url->host)) {
    return proxy_error(text, "the host must be a host name or an IP address");
  }
  endpoint.host = *url->host;
  // A port in the URL wins over the scheme's default; with neither, parsing fails, so a returned
  // endpoint has its port set.
  if (url->port) {
    endpoint.port = *url->port;
  } else if (const auto known = default_port(url->scheme)) {
    endpoint.port = *known;
  } else {
    return proxy_error(text, "a SOCKS5 proxy needs a port");
  }
  return endpoint;
}

}  // namespace orvanta
