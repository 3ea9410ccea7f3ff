#pragma once
// What the `url` text of a window definition addresses: an external page, a page of a custom
// scheme, or a path inside the program's own content.

#include <optional>
#include <string>
#include <string_view>

#include "support/result.h"
#include "support/url.h"

namespace orvanta {

enum class WindowUrlForm { External, CustomScheme, LocalPath };

struct WindowUrl {
  WindowUrlForm form = WindowUrlForm::LocalPath;
  std::optional<Url> address;  // the parsed URL of an external or custom-scheme address
  std::string path;            // the text of a local path, as written
};

// A text that parses as an http or https URL is external, one with any other scheme belongs to a
// custom scheme; everything else is a local path.
WindowUrl classify_window_url(std::string_view url_text);

// The address the web view loads first. External and custom-scheme URLs load as they are; a local
// path resolves against the program's base address ("index.html" is the base itself) and fails
// when it would leave the base's origin, as "//host/page" would.
Result<Url> resolve_window_url(std::string_view url_text, const Url& base_address);

}  // namespace orvanta
