#pragma once
// A small URL parser after the WHATWG URL Standard, for what the shell needs of URLs: the scheme,
// host and port of an address, its origin, and resolving a relative reference against a base.
// Special schemes (http, https, ws, wss, ftp, file) get hosts lower-cased, default ports dropped and
// dot segments removed; other schemes keep their text after ":" as it stands.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "support/result.h"

namespace orvanta {

struct Url {
  std::string scheme;  // lower case, without ":"
  std::string username;
  std::string password;
  std::optional<std::string> host;  // absent for "data:", "mailto:" and other opaque forms
  std::optional<std::uint16_t> port;  // absent when missing or equal to the scheme's default
  std::string path;  // "/..." for hierarchical URLs; the opaque rest otherwise
  std::optional<std::string> query;     // without "?"
  std::optional<std::string> fragment;  // without "#"

  bool is_special() const;
  std::string href() const;
  // "scheme://host[:port]" for hierarchical URLs, "null" when there is no host.
  std::string origin() const;
};

std::optional<std::uint16_t> default_port(std::string_view scheme);

// Parses an absolute URL; a text without a valid scheme, or a special URL without a host, fails.
Result<Url> parse_url(std::string_view text);

// Resolves a possibly relative reference against a base URL.
Result<Url> resolve_url(std::string_view reference, const Url& base);

}  // namespace orvanta
