#include "context/asset_path.h"

namespace orvanta {
namespace {

bool is_separator(char c) {
  return c == '/' || c == '\\';
}

// Length of the text up to (not including) the next separator at or after `from`.
std::size_t component_end(std::string_view path, std::size_t from) {
  while (from < path.size() && !is_separator(path[from])) ++from;
  return from;
}

// A path that begins with two separators may carry a Windows prefix: a verbatim "\\?\" path, a
// device "\\.\name", or a share "\\server\share". Its text is kept as written. Every other path has
// no prefix; a drive such as "C:" cannot lead here, because a path without a leading separator is
// rooted first. Returns the prefix length, 0 when there is none.
std::size_t prefix_length(std::string_view path) {
  if (path.size() < 2 || !is_separator(path[0]) || !is_separator(path[1])) return 0;
  // Verbatim paths are recognised only in their exact backslash form. A prefix never ends in a
  // separator, so a key never ends in "/" either.
  if (path.substr(0, 4) == "\\\\?\\") {
    if (path.substr(4, 4) == "UNC\\") {
      const std::size_t server_end = component_end(path, 8);
      if (server_end > 8) {
        const std::size_t share_end =
            server_end < path.size() ? component_end(path, server_end + 1) : server_end;
        return share_end > server_end + 1 ? share_end : server_end;
      }
    }
    const std::size_t end = component_end(path, 4);
    return end > 4 ? end : 0;
  }
  if (path.size() >= 4 && path[2] == '.' && is_separator(path[3])) {
    const std::size_t end = component_end(path, 4);
    return end > 4 ? end : 0;
  }
  const std::size_t server_end = component_end(path, 2);
  if (server_end == 2 || server_end == path.size()) return 0;
  const std::size_t share_end = component_end(path, server_end + 1);
  if (share_end == server_end + 1) return 0;
  return share_end;
}

}  // namespace

std::string normalize_asset_path(std::string_view path) {
  std::string rooted;
  if (path.empty() || !is_separator(path[0])) {
    rooted.reserve(path.size() + 1);
    rooted.push_back('/');
  }
  rooted.append(path);
  const std::string_view text = rooted;

  std::string out;
  out.reserve(text.size() + 1);
  const std::size_t prefix = prefix_length(text);
  out.append(text.substr(0, prefix));
  out.push_back('/');  // the root

  std::size_t begin = prefix;
  while (begin < text.size()) {
    if (is_separator(text[begin])) {
      ++begin;
      continue;
    }
    const std::size_t end = component_end(text, begin);
    const std::string_view component = text.substr(begin, end - begin);
    if (component != ".") {
      out.append(component);
      out.push_back('/');
    }
    begin = end;
  }
  if (out != "/") out.pop_back();
  return out;
}

}  // namespace orvanta
