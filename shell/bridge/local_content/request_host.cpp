#include "bridge/local_content/request_host.h"

#include <algorithm>

#include "support/url.h"

namespace orvanta::request_host_parts {
namespace {

bool has_non_ascii(std::string_view text) {
  return std::any_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

}  // namespace

UrlHost read_url_host(std::string_view url_text) {
  auto url = parse_url(url_text);
  // The engine only hands on URLs it could parse; one this parser cannot read may still be for one
  // of the hosts, and no other site's request reaches here unless the filter took it.
  if (!url) return {HostDecision::Kind::refused, std::nullopt};
  if ((url->scheme != "http" && url->scheme != "https") || !url->host) return {};
  // Another port is another server; what it serves is never taken for the program's own.
  if (url->port) return {};
  return {HostDecision::Kind::network, std::move(url->host)};
}

bool names_with_trailing_dots(std::string_view host, std::string_view name) {
  if (!host.starts_with(name)) return false;
  const std::string_view rest = host.substr(name.size());
  return !rest.empty() && std::all_of(rest.begin(), rest.end(), [](char c) { return c == '.'; });
}

HostDecision unmatched(std::string_view host) {
  // International names are mapped to ASCII by the engine, which may map one onto a host of
  // ours ("ｏｒｖａｎｔａ.localhost"); that mapping is not repeated here.
  if (has_non_ascii(host)) return {HostDecision::Kind::refused, 0};
  return {};
}

}  // namespace orvanta::request_host_parts

namespace orvanta {

std::vector<std::string> request_host_filter_patterns(std::span<const std::string> hosts) {
  std::vector<std::string> patterns;
  for (const auto& host : hosts) patterns.push_back("*" + host + "*");
  return patterns;
}

}  // namespace orvanta
