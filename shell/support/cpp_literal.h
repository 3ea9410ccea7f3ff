#pragma once
// For the build-time generators: any text as a C++ string literal. Everything outside printable
// ASCII, and the characters that mean something inside a literal, become three-digit octal
// escapes, which never swallow the character after them.

#include <cstdio>
#include <string>
#include <string_view>

namespace orvanta {

inline std::string cpp_string_literal(std::string_view text) {
  std::string out = "\"";
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    const bool plain = byte >= 0x20 && byte < 0x7F && c != '"' && c != '\\' && c != '?';
    if (plain) {
      out.push_back(c);
    } else {
      char escaped[5];
      std::snprintf(escaped, sizeof escaped, "\\%03o", byte);
      out += escaped;
    }
  }
  return out + "\"";
}

}  // namespace orvanta
