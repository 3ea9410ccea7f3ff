#include "support/url.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <vector>

#include "support/ascii_case.h"

namespace orvanta {
namespace {

constexpr std::array<std::string_view, 6> kSpecialSchemes = {"http", "https", "ws", "wss", "ftp", "file"};

// The comparison is exact, so the scheme must be in lower case already, as leading_scheme returns
// it.
bool is_special_scheme(std::string_view scheme) {
  return std::find(kSpecialSchemes.begin(), kSpecialSchemes.end(), scheme) != kSpecialSchemes.end();
}

bool is_alpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Leading and trailing C0 controls and spaces go; tabs and newlines anywhere go. Most texts have
// nothing inside to remove and come back as a part of themselves; the others are cleaned into
// storage.
std::string_view clean_input(std::string_view text, std::string& storage) {
  std::size_t begin = 0;
  // The casts below keep bytes from 0x80 up out of the trim: as a signed char they would be
  // negative and pass the test against 0x20.
  std::size_t end = text.size();
  while (begin < end && static_cast<unsigned char>(text[begin]) <= 0x20) ++begin;
  while (end > begin && static_cast<unsigned char>(text[end - 1]) <= 0x20) --end;
  const std::string_view kept = text.substr(begin, end - begin);
  const auto removed = [](char c) { return c == '\t' || c == '\n' || c == '\r'; };
  if (std::none_of(kept.begin(), kept.end(), removed)) return kept;
  storage.reserve(kept.size());
  for (const char c : kept) {
    if (!removed(c)) storage.push_back(c);
  }
  // This view points into the caller's string, which must outlive every use of it.
  return storage;
}

// The scheme, lower-cased, when the text starts with one followed by ":".
std::optional<std::string> leading_scheme(std::string_view text) {
  if (text.empty() || !is_alpha(text[0])) return std::nullopt;
  for (std::size_t i = 1; i < text.size(); ++i) {
    const char c = text[i];
    if (c == ':') {
      return ascii_lower(std::string(text.substr(0, i)));
    }
    // A character outside the scheme set ends the search, so "a/b:c" is a relative reference
    // although it holds a colon.
    if (!is_alpha(c) && !is_digit(c) && c != '+' && c != '-' && c != '.') return std::nullopt;
  }
  return std::nullopt;
}

// Removes "." and ".." segments of a path that starts with "/".
std::string normalize_path(std::string_view path, bool special) {
  // Without a dot or a "%" no segment can be a dot segment, and without a backslash in a special
  // URL every separator is already "/": the path is in its normal form. An origin has no path.
  if (path.empty()) return "/";
  const auto may_change = [&](char c) { return c == '.' || c == '%' || (special && c == '\\'); };
  if (path[0] == '/' && std::none_of(path.begin(), path.end(), may_change)) return std::string(path);
  std::vector<std::string> segments;
  std::string current;
  const auto is_sep = [&](char c) { return c == '/' || (special && c == '\\'); };
  // The leading separator is skipped; it would otherwise close an empty first segment and double
  // the slash in the output.
  std::size_t i = is_sep(path[0]) ? 1 : 0;
  bool trailing = false;
  for (;; ++i) {
    // The end of the path closes the last segment as a separator does. "/a/./b/.." pushes a, drops
    // ".", pushes b and pops it, and the trailing flag then gives "/a/".
    if (i == path.size() || is_sep(path[i])) {
      trailing = false;
      if (current == "." || current == "%2e" || current == "%2E") {
        trailing = true;
      } else if (current == ".." || current == ".%2e" || current == "%2e." || current == "%2e%2e") {
        // At the root there is nothing to pop and the ".." just disappears: "/../a" gives "/a".
        if (!segments.empty()) segments.pop_back();
        trailing = true;
      } else {
        // Empty segments are kept, so "/./a/" ends with one and keeps its last slash.
        segments.push_back(current);
      }
      current.clear();
      if (i == path.size()) break;
    } else {
      current.push_back(path[i]);
    }
  }
  std::string out;
  for (const auto& segment : segments) out += "/" + segment;
  if (trailing || out.empty()) out += "/";
  return out;
}

// Splits "rest" (after the authority) into path, query and fragment.
void split_tail(std::string_view rest, Url& url, bool special) {
  // The fragment is cut off first because a "?" after "#" belongs to it: "/a#b?c" has the fragment
  // "b?c" and no query.
  const std::size_t hash = rest.find('#');
  if (hash != std::string_view::npos) {
    url.fragment = std::string(rest.substr(hash + 1));
    rest = rest.substr(0, hash);
  }
  const std::size_t question = rest.find('?');
  if (question != std::string_view::npos) {
    url.query = std::string(rest.substr(question + 1));
    rest = rest.substr(0, question);
  }
  if (url.host) {
    url.path = normalize_path(rest, special);
  } else {
    url.path = std::string(rest);
  }
}

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The code points no host may hold; a domain may not hold "%" either once it is decoded.
bool forbidden_in_host(char c) {
  const auto byte = static_cast<unsigned char>(c);
  if (byte <= 0x20 || byte == 0x7F) return true;
  constexpr std::string_view kForbidden = "#/:<>?@[\\]^|";
  return kForbidden.find(c) != std::string_view::npos;
}

// The host of a special URL as the engine reads it: percent-decoded first, then ASCII letters
// lower-cased, and only then checked, so "ORVANTA%2Elocalhost" is the host "orvanta.localhost".
// Non-ASCII labels are kept as their bytes: mapping them to Punycode is left to the engine, so a
// caller that compares hosts with a name of its own must not take such a host for another.
Result<std::string> domain_host(std::string_view text) {
  if (!text.empty() && text.front() == '[') return ascii_lower(std::string(text));
  std::string decoded;
  decoded.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 2 < text.size() && hex_value(text[i + 1]) >= 0 && hex_value(text[i + 2]) >= 0) {
      decoded.push_back(static_cast<char>(hex_value(text[i + 1]) * 16 + hex_value(text[i + 2])));
      i += 2;
    } else {
      decoded.push_back(text[i]);
    }
  }
  for (const char c : decoded) {
    if (forbidden_in_host(c) || c == '%') return make_error("invalid host");
  }
  return ascii_lower(std::move(decoded));
}

// A host of another scheme stays as written, percent-encoding included.
Result<std::string> opaque_host(std::string_view text) {
  if (!text.empty() && text.front() == '[') return std::string(text);
  for (const char c : text) {
    if (forbidden_in_host(c)) return make_error("invalid host");
  }
  return std::string(text);
}

Result<void> parse_authority(std::string_view authority, Url& url, bool special) {
  if (const auto at = authority.rfind('@'); at != std::string_view::npos) {
    const std::string_view userinfo = authority.substr(0, at);
    const auto colon = userinfo.find(':');
    url.username = std::string(userinfo.substr(0, colon));
    if (colon != std::string_view::npos) url.password = std::string(userinfo.substr(colon + 1));
    authority = authority.substr(at + 1);
  }
  std::string_view host = authority;
  std::string_view port;
  if (!host.empty() && host[0] == '[') {
    const auto close = host.find(']');
    if (close == std::string_view::npos) return make_error("invalid IPv6 address");
    if (close + 1 < host.size()) {
      if (host[close + 1] != ':') return make_error("invalid host");
      port = host.substr(close + 2);
    }
    host = host.substr(0, close + 1);
  } else if (const auto colon = host.rfind(':'); colon != std::string_view::npos) {
    port = host.substr(colon + 1);
    host = host.substr(0, colon);
  }
  auto parsed_host = special ? domain_host(host) : opaque_host(host);
  if (!parsed_host) return make_error(parsed_host.error());
  if (special && parsed_host->empty() && url.scheme != "file") return make_error("empty host");
  url.host = std::move(parsed_host).value();
  if (!port.empty()) {
    unsigned value = 0;
    const auto [end, ec] = std::from_chars(port.data(), port.data() + port.size(), value);
    if (ec != std::errc{} || end != port.data() + port.size() || value > 65535) {
      return make_error("invalid port");
    }
    const auto number = static_cast<std::uint16_t>(value);
    if (default_port(url.scheme) != number) url.port = number;
  }
  return {};
}

}  // namespace

bool Url::is_special() const { return is_special_scheme(scheme); }

std::optional<std::uint16_t> default_port(std::string_view scheme) {
  if (scheme == "http" || scheme == "ws") return 80;
  if (scheme == "https" || scheme == "wss") return 443;
  if (scheme == "ftp") return 21;
  return std::nullopt;
}

std::string Url::href() const {
  std::string out = scheme + ":";
  if (host) {
    out += "//";
    if (!username.empty() || !password.empty()) {
      out += username;
      if (!password.empty()) out += ":" + password;
      out += "@";
    }
    out += *host;
    if (port) out += ":" + std::to_string(*port);
  }
  out += path;
  // A query that is present but empty still writes its "?", so "/a?" and "/a" stay different.
  if (query) out += "?" + *query;
  if (fragment) out += "#" + *fragment;
  return out;
}

std::string Url::origin() const {
  if (!host || host->empty()) return "null";
  std::string out = scheme + "://" + *host;
  if (port) out += ":" + std::to_string(*port);
  return out;
}

Result<Url> parse_url(std::string_view raw) {
  std::string storage;
  const std::string_view text = clean_input(raw, storage);
  const auto scheme = leading_scheme(text);
  if (!scheme) return make_error("relative URL without a base");
  Url url;
  url.scheme = *scheme;
  const bool special = is_special_scheme(url.scheme);
  std::string_view rest = std::string_view(text).substr(scheme->size() + 1);
  const auto is_sep = [&](char c) { return c == '/' || (special && c == '\\'); };
  // A non-special text without "//" leaves the host unset, which makes split_tail keep its path as
  // it stands.
  const bool has_authority = special || (rest.size() >= 2 && rest[0] == '/' && rest[1] == '/');
  if (has_authority) {
    std::size_t skip = 0;
    while (skip < rest.size() && is_sep(rest[skip])) ++skip;
    if (!special) skip = 2;
    rest = rest.substr(skip);
    std::size_t end = 0;
    while (end < rest.size() && !is_sep(rest[end]) && rest[end] != '?' && rest[end] != '#') ++end;
    if (auto status = parse_authority(rest.substr(0, end), url, special); !status) {
      return make_error(status.error());
    }
    rest = rest.substr(end);
  }
  split_tail(rest, url, special);
  return url;
}

Result<Url> resolve_url(std::string_view raw, const Url& base) {
  std::string storage;
  const std::string_view text = clean_input(raw, storage);
  if (leading_scheme(text)) return parse_url(text);
  if (!base.host) return make_error("relative URL with a base that cannot be a base");
  const bool special = base.is_special();
  const auto is_sep = [&](char c) { return c == '/' || (special && c == '\\'); };
  if (text.size() >= 2 && is_sep(text[0]) && is_sep(text[1])) {
    return parse_url(base.scheme + ":" + std::string(text));
  }
  Url url = base;
  url.query.reset();
  url.fragment.reset();
  std::string_view rest = text;
  if (rest.empty()) {
    // An empty reference means the base itself without its fragment.
    url.query = base.query;
    return url;
  }
  if (rest[0] == '#') {
    url.query = base.query;
    url.fragment = std::string(rest.substr(1));
    return url;
  }
  if (rest[0] == '?') {
    // The joined text is a temporary that lives until the call ends; split_tail copies its parts
    // into url before that.
    split_tail(std::string(base.path) + std::string(rest), url, special);
    return url;
  }
  std::string merged;
  if (is_sep(rest[0])) {
    merged = std::string(rest);
  } else {
    // The reference replaces what follows the last slash of the base path: "/a/b" with "../c"
    // merges to "/a/../c", which split_tail normalizes to "/c".
    const auto slash = base.path.rfind('/');
    merged = (slash == std::string::npos ? std::string("/") : base.path.substr(0, slash + 1)) +
             std::string(rest);
  }
  split_tail(merged, url, special);
  return url;
}

}  // namespace orvanta
