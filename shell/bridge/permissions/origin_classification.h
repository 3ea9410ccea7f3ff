#pragma once
// Whether a request comes from local content (the embedded files, the configured front end, a
// scheme the program registered) or from anywhere else. Grants name the kind of origin they apply
// to; a remote origin keeps its URL for grants that name remote addresses.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "support/url.h"

namespace orvanta {

enum class OriginKind { Local, Remote };

struct ClassifiedOrigin {
  OriginKind kind = OriginKind::Remote;
  Url url;

  bool is_local() const { return kind == OriginKind::Local; }
};

// What besides the local content address counts as local.
struct OriginRules {
  // The front end's address when it is served from a URL (a development server); absent when the
  // front end is a folder of embedded files.
  std::optional<Url> frontend_url;
  // Custom URL schemes registered by the program or its plugins with the application builder.
  std::vector<std::string> registered_schemes;
  // Whether the engine serves these as true custom schemes: the local content address and the
  // registered schemes are then also "<scheme>://localhost".
  bool custom_schemes = false;
};

// The rules for a front-end location as configured: an http or https URL, or else a folder.
OriginRules make_origin_rules(std::string_view frontend_location,
                              std::vector<std::string> registered_schemes = {},
                              bool custom_schemes = false);

// served_by_program: whether the program's own route served the document the origin belongs to.
// The local content address and the program's registered schemes count only for such a document;
// a configured front-end server counts by its address, since the program never serves it.
ClassifiedOrigin classify_origin(const Url& origin, const OriginRules& rules, bool served_by_program);

// The same for an origin given as text; text that is not a URL is remote.
ClassifiedOrigin classify_origin(std::string_view origin, const OriginRules& rules, bool served_by_program);

}  // namespace orvanta
