#pragma once
// Case folding for protocol texts (schemes, hosts, header names, media types, key names): ASCII
// letters only, whatever the locale, so that no byte outside A-Z ever changes. Inline, because
// every request's headers and URLs pass through here.

#include <cstddef>
#include <string>
#include <string_view>

namespace orvanta {

constexpr char ascii_lower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

inline std::string ascii_lower(std::string text) {
  for (char& c : text) c = ascii_lower(c);
  return text;
}

// Equal when they differ only in the case of ASCII letters.
constexpr bool ascii_equal_ignoring_case(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  if (a == b) return true;  // the usual case, and one memcmp
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i] != b[i] && ascii_lower(a[i]) != ascii_lower(b[i])) return false;
  }
  return true;
}

}  // namespace orvanta
