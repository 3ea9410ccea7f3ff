#include "bridge/permissions/origin_classification.h"

#include <algorithm>
#include <utility>

#include "bridge/local_hosts.h"

namespace orvanta {
namespace {

// The local content host answers in both forms whatever scheme the web view uses for it, so an
// origin is measured against the address that has its own scheme. The address has no port: an
// origin that names one is some other server's, never the shell's.
std::string_view local_scheme_for(const Url& origin) {
  return origin.scheme == "https" ? "https" : "http";
}

bool same_scheme_host_port(const Url& a, const Url& b) {
  return a.scheme == b.scheme && a.host == b.host && a.port == b.port;
}

// Only "<scheme>.localhost" is served by the web view itself; any other host with that first label
// (such as "<scheme>.example.com") is a site on the network and stays remote.
bool is_registered_scheme_host(const Url& origin, std::string_view scheme, const OriginRules& rules) {
  if (!origin.host || origin.scheme != scheme || origin.port) return false;
  const auto label = local_hosts::scheme_of_host(*origin.host);
  return label && std::find(rules.registered_schemes.begin(), rules.registered_schemes.end(), *label) !=
                      rules.registered_schemes.end();
}

}  // namespace

OriginRules make_origin_rules(std::string_view frontend_location,
                              std::vector<std::string> registered_schemes, bool custom_schemes) {
  OriginRules rules;
  rules.registered_schemes = std::move(registered_schemes);
  rules.custom_schemes = custom_schemes;
  // A folder such as "../src" or "C:\\site" must not be read as a URL with the scheme "c".
  auto url = parse_url(frontend_location);
  if (url.ok() && (url->scheme == "http" || url->scheme == "https")) {
    rules.frontend_url = std::move(url).value();
  }
  return rules;
}

// Where the engine registers the schemes themselves, a served document's origin is the scheme's own:
// "orvanta://localhost", with no port.
bool is_custom_scheme_origin(const Url& origin, const OriginRules& rules) {
  if (!rules.custom_schemes || !origin.host || *origin.host != local_hosts::kLocalhost || origin.port) return false;
  if (origin.scheme == kLocalScheme) return true;
  return std::find(rules.registered_schemes.begin(), rules.registered_schemes.end(), origin.scheme) !=
         rules.registered_schemes.end();
}

ClassifiedOrigin classify_origin(const Url& origin, const OriginRules& rules, bool served_by_program) {
  const std::string_view scheme = local_scheme_for(origin);
  const bool local_address =
      served_by_program && ((origin.scheme == scheme && origin.host == local_hosts::kLocalContent && !origin.port) ||
                            is_custom_scheme_origin(origin, rules));
  // A folder front end is served from the local content address, which the first rule covers.
  const bool frontend = rules.frontend_url && same_scheme_host_port(origin, *rules.frontend_url);
  const bool registered = served_by_program && is_registered_scheme_host(origin, scheme, rules);
  const bool local = local_address || frontend || registered;
  return ClassifiedOrigin{local ? OriginKind::Local : OriginKind::Remote, origin};
}

ClassifiedOrigin classify_origin(std::string_view origin, const OriginRules& rules, bool served_by_program) {
  auto url = parse_url(origin);
  if (!url) return ClassifiedOrigin{OriginKind::Remote, Url{}};
  return classify_origin(url.value(), rules, served_by_program);
}

}  // namespace orvanta
