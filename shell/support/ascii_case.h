#pragma once
// Case folding for protocol texts (schemes, hosts, header names, media types, key names): ASCII
// letters only, whatever the locale, so that no byte outside A-Z ever changes.

#include <string>
#include <string_view>

namespace orvanta {

constexpr char ascii_lower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string ascii_lower(std::string text);

// Equal when they differ only in the case of ASCII letters.
bool ascii_equal_ignoring_case(std::string_view a, std::string_view b);

}  // namespace orvanta
