#pragma once
// The web view's network proxy, read from a proxy URL. Only the two kinds the browser runtime can
// be told about on its command line are accepted, and the host is held to characters that cannot
// end or split that command-line argument.

#include <cstdint>
#include <string>
#include <string_view>

#include "support/result.h"

namespace orvanta {

struct ProxyEndpoint {
  enum class Kind { Http, Socks5 };
  Kind kind = Kind::Http;
  std::string host;  // a host name, an IPv4 address or a bracketed IPv6 address
  std::uint16_t port = 0;
  bool operator==(const ProxyEndpoint&) const = default;
};

// "http://host[:port]" (port 80 when missing) or "socks5://host:port". User information, path,
// query and fragment are ignored: the runtime's proxy argument has no place for them.
Result<ProxyEndpoint> parse_proxy_url(std::string_view text);

}  // namespace orvanta
