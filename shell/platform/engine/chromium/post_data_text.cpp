#include "platform/engine/chromium/post_data_text.h"

namespace orvanta::linux_backend {
namespace {

constexpr std::string_view kKey = "\"postData\"";
// The top object, params, request.
constexpr int kRequestDepth = 3;

// The position of the quote that ends the string opened at `open`, or npos. A quote is escaped
// when an odd number of backslashes stands right before it.
std::size_t string_end(std::string_view text, std::size_t open) {
  for (std::size_t at = open + 1;; ++at) {
    at = text.find('"', at);
    if (at == std::string_view::npos) return at;
    std::size_t backslashes = 0;
    while (at - backslashes > open + 1 && text[at - backslashes - 1] == '\\') ++backslashes;
    if (backslashes % 2 == 0) return at;
  }
}

std::size_t skip_space(std::string_view text, std::size_t at) {
  while (at < text.size() && (text[at] == ' ' || text[at] == '\t' || text[at] == '\n' || text[at] == '\r')) ++at;
  return at;
}

}  // namespace

std::optional<std::string> without_post_data_text(std::string_view message) {
  // Most messages have no body text at all; finding that out costs no more than a search.
  if (message.find(kKey) == std::string_view::npos) return std::nullopt;
  int depth = 0;
  for (std::size_t at = 0; at < message.size(); ++at) {
    const char c = message[at];
    if (c == '{' || c == '[') {
      ++depth;
    } else if (c == '}' || c == ']') {
      --depth;
    } else if (c == '"') {
      const std::size_t end = string_end(message, at);
      if (end == std::string_view::npos) return std::nullopt;
      const bool is_key_text = depth == kRequestDepth && message.substr(at, end + 1 - at) == kKey;
      at = end;
      if (!is_key_text) continue;
      // A string followed by a colon is a key; a key's value follows it.
      const std::size_t colon = skip_space(message, end + 1);
      if (colon >= message.size() || message[colon] != ':') continue;
      const std::size_t open = skip_space(message, colon + 1);
      if (open >= message.size() || message[open] != '"') return std::nullopt;
      const std::size_t close = string_end(message, open);
      if (close == std::string_view::npos) return std::nullopt;
      if (close == open + 1) return std::nullopt;  // already empty
      std::string out;
      out.reserve(message.size() - (close - open - 1));
      out.append(message.substr(0, open + 1));
      out.append(message.substr(close));
      return out;
    }
  }
  return std::nullopt;
}

}  // namespace orvanta::linux_backend
