#pragma once
// Glob patterns over window and web view labels: `*` any run of characters, `?` one character,
// `[...]` one character of a class (`[!...]` negates it, `a-z` is a range). Matching is
// case-sensitive and covers the whole label; characters are Unicode code points.

#include <string_view>

#include "support/result.h"

namespace orvanta {

// Fails with the reason when the pattern is not a glob (an unclosed class, an empty class).
Result<void> validate_label_glob(std::string_view pattern);

// Whether the pattern matches the whole label. A pattern that is not a glob matches nothing.
bool label_glob_matches(std::string_view pattern, std::string_view label);

}  // namespace orvanta
