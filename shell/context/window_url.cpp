/*
 * Sorts a window's URL text by whether it parses as a URL, then produces the address to load.
 * Parsed URLs pass through unchanged; only path text is resolved against the base and held to its
 * scheme and origin.
 */
#include "context/window_url.h"

namespace orvanta {

WindowUrl classify_window_url(std::string_view url_text) {
  WindowUrl result;
  if (auto parsed = parse_url(url_text)) {
    const bool web = parsed->scheme == "https" || parsed->scheme == "http";
    result.form = web ? WindowUrlForm::External : WindowUrlForm::CustomScheme;
    result.address = std::move(parsed).value();
  } else {
    result.form = WindowUrlForm::LocalPath;
    result.path = std::string(url_text);
  }
  return result;
}

Result<Url> resolve_window_url(std::string_view url_text, const Url& base_address) {
  WindowUrl classified = classify_window_url(url_text);
  // `address` is set for both forms that parsed, so the dereference needs no further check.
  if (classified.form != WindowUrlForm::LocalPath) return std::move(*classified.address);
  // Exact match only: `./index.html` goes through resolve_url.
  if (classified.path == "index.html") return base_address;
  auto resolved = resolve_url(classified.path, base_address);
  if (!resolved)
    return make_error("invalid window URL `" + classified.path + "`: " + resolved.error());
  // A path names content of the program itself; a scheme-relative text would name another host.
  if (resolved->scheme != base_address.scheme || resolved->origin() != base_address.origin()) {
    return make_error("window URL `" + classified.path + "` leaves the program's own content");
  }
  return resolved;
}

}  // namespace orvanta
