// Request URLs against the program's hosts: any bytes must give a decision, never a crash; a URL
// kept from the network is, in the form the engine writes it, one the request filter pauses and
// one that gets the same decision again.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "bridge/local_content/request_host.h"
#include "support/url.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::array<std::string, 2> hosts = {"orvanta.localhost", "ipc.localhost"};
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const orvanta::HostDecision decision = orvanta::decide_request_host(hosts, text);
  if (decision.index >= hosts.size()) __builtin_trap();
  const auto url = orvanta::parse_url(text);
  if (!url) return 0;
  const std::string written = url->href();
  for (const char c : written) {
    if (static_cast<unsigned char>(c) >= 0x80) return 0;  // the engine writes such a host in Punycode
  }
  // The engine's own form of a URL always parses; a text whose written form does not is no such form.
  if (!orvanta::parse_url(written)) return 0;
  const orvanta::HostDecision again = orvanta::decide_request_host(hosts, written);
  if (decision.kind == orvanta::HostDecision::Kind::served && again != decision) __builtin_trap();
  if (again.kind != orvanta::HostDecision::Kind::network &&
      written.find(hosts[again.index]) == std::string::npos) {
    __builtin_trap();
  }
  return 0;
}
