#pragma once
// The names of the hosts that web views answer themselves instead of the network: the local content
// host, the request channel's host and one "<scheme>.localhost" per custom scheme. Every one is a
// name under "localhost", which a resolver never sends off the machine. They are built here and
// nowhere else; the page scripts get the parts they build addresses from as template values.

#include <optional>
#include <string>
#include <string_view>

namespace orvanta {

// The local content scheme's one name, for every web view and for the page scripts alike.
inline constexpr std::string_view kLocalScheme = "orvanta";

namespace local_hosts {

// The name that every host here lies under; a custom scheme's own URLs name it alone
// ("orvanta://localhost/main.js").
inline constexpr std::string_view kLocalhost = "localhost";
// What follows a scheme's name in its host: "." + kLocalhost.
inline constexpr std::string_view kSchemeHostSuffix = ".localhost";

// The host a web view answers for a custom scheme: "<scheme>.localhost".
inline std::string scheme_host(std::string_view scheme) {
  std::string host;
  host.reserve(scheme.size() + kSchemeHostSuffix.size());
  host.append(scheme);
  host.append(kSchemeHostSuffix);
  return host;
}

// The scheme whose host this is: the label before ".localhost", when the host is one label and
// ".localhost". Another host with that first label ("<scheme>.example.com") is a site on the
// network.
inline std::optional<std::string_view> scheme_of_host(std::string_view host) {
  const auto dot = host.find('.');
  if (dot == std::string_view::npos || host.substr(dot) != kSchemeHostSuffix) return std::nullopt;
  return host.substr(0, dot);
}

// The embedded files' host, the local content scheme's: "orvanta.localhost".
inline constexpr std::string_view kLocalContent = "orvanta.localhost";
static_assert(kLocalContent.substr(0, kLocalScheme.size()) == kLocalScheme &&
              kLocalContent.substr(kLocalScheme.size()) == kSchemeHostSuffix);

// The request channel's scheme, where the engine registers it as a custom scheme, and its host where
// the engine intercepts URLs instead: "ipc.localhost".
inline constexpr std::string_view kRequestChannelScheme = "ipc";
inline constexpr std::string_view kRequestChannel = "ipc.localhost";
static_assert(kRequestChannel.substr(0, kRequestChannelScheme.size()) == kRequestChannelScheme &&
              kRequestChannel.substr(kRequestChannelScheme.size()) == kSchemeHostSuffix);

// A custom scheme's own origin and base address where the engine registers the scheme itself:
// "orvanta://localhost" and "orvanta://localhost/".
inline std::string custom_scheme_origin(std::string_view scheme) {
  std::string origin(scheme);
  origin.append("://");
  origin.append(kLocalhost);
  return origin;
}
inline std::string custom_scheme_address(std::string_view scheme) { return custom_scheme_origin(scheme) + "/"; }

}  // namespace local_hosts
}  // namespace orvanta
