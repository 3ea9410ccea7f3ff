#pragma once
// Which of the program's own hosts a request is for, decided from the URL as the engine parses it,
// never from its text: "http://u@ORVANTA%2Elocalhost:80/x" is a request for orvanta.localhost.
// Every backend asks here before a request may go on to the network.

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace orvanta {

struct HostDecision {
  enum class Kind {
    // Not one of the hosts: the request goes where the engine sends it.
    network,
    // The host in its served form: http or https, the scheme's own port. `index` names it.
    served,
    // One of the hosts in a form the program does not serve (a trailing dot, an international
    // spelling), or a URL the parser cannot read: it must not reach the network either, so the
    // backend fails it.
    refused,
  };
  Kind kind = Kind::network;
  std::size_t index = 0;

  friend bool operator==(const HostDecision&, const HostDecision&) = default;
};

namespace request_host_parts {

// What a URL's host is before it meets the hosts: the host of an http or https URL on its scheme's
// own port, or else the decision already made (network, or refused for a URL the parser cannot
// read).
struct UrlHost {
  HostDecision::Kind without_host = HostDecision::Kind::network;
  std::optional<std::string> host;
};
UrlHost read_url_host(std::string_view url);

// Whether the host names `name` once the dots a resolver ignores at its end are taken away.
bool names_with_trailing_dots(std::string_view host, std::string_view name);

// The decision for a host that is none of the hosts.
HostDecision unmatched(std::string_view host);

}  // namespace request_host_parts

// hosts are lower-case names such as "orvanta.localhost", each read in place as host_of(element)
// gives it, so that a caller's records need no copy of their names. A host with another port is
// another server (a developer's, on the loopback address) and goes to the network: what it serves
// is never the program's own content, whatever its origin says.
template <class Hosts, class HostOf>
HostDecision decide_request_host(const Hosts& hosts, HostOf host_of, std::string_view url) {
  namespace parts = request_host_parts;
  const parts::UrlHost read = parts::read_url_host(url);
  if (!read.host) return {read.without_host, 0};
  const std::string& host = *read.host;
  std::size_t index = 0;
  for (const auto& element : hosts) {
    const std::string_view name = host_of(element);
    if (host == name) return {HostDecision::Kind::served, index};
    if (parts::names_with_trailing_dots(host, name)) return {HostDecision::Kind::refused, index};
    ++index;
  }
  return parts::unmatched(host);
}

inline HostDecision decide_request_host(std::span<const std::string> hosts, std::string_view url) {
  return decide_request_host(hosts, [](const std::string& host) -> std::string_view { return host; }, url);
}

// Patterns for an engine's request filter ("*" any run of characters): every URL that
// decide_request_host does not send to the network matches one of them, in the form the engine
// writes URLs (host decoded and lower-cased). The filter only narrows what reaches the decision.
std::vector<std::string> request_host_filter_patterns(std::span<const std::string> hosts);

}  // namespace orvanta
