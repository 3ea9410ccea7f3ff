#pragma once
// Which of the program's own hosts a request is for, decided from the URL as the engine parses it,
// never from its text: "http://u@ORVANTA%2Elocalhost:80/x" is a request for orvanta.localhost.
// Every backend asks here before a request may go on to the network.

#include <cstddef>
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

// hosts are lower-case names such as "orvanta.localhost". A host with another port is another
// server (a developer's, on the loopback address) and goes to the network: what it serves is
// never the program's own content, whatever its origin says.
HostDecision decide_request_host(std::span<const std::string> hosts, std::string_view url);

// Patterns for an engine's request filter ("*" any run of characters): every URL that
// decide_request_host does not send to the network matches one of them, in the form the engine
// writes URLs (host decoded and lower-cased). The filter only narrows what reaches the decision.
std::vector<std::string> request_host_filter_patterns(std::span<const std::string> hosts);

}  // namespace orvanta
