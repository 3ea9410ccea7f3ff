/*
 * Computes on paths as plain text by first splitting off a root and then working on the components
 * after it. parse_root is the base of it all: it recognises drives, shares and leading separators,
 * and the other functions rely on the length and flags it reports. join_paths and resolve_paths
 * build one long text and leave the clean-up to normalize_path, while basename, dirname and
 * extname cut pieces from the text given. Everything is passed in and returned, so calls share no
 * state.
 */
#include "path/path_rules.h"

#include "support/ascii_case.h"

namespace orvanta {
namespace {

bool is_separator(char c, const PathRules& rules) {
  return c == '/' || (rules.windows && c == '\\');
}

bool is_drive_letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// What comes before a path's first component.
struct PathRoot {
  std::size_t length = 0;  // bytes of the text taken by the prefix and the separators after it
  std::string prefix;      // "C:" or "\\server\share" in the rules' separator; empty without one
  bool rooted = false;     // a separator follows the prefix; a share always counts as rooted
  bool drive = false;
  bool share = false;
};

std::size_t skip_separators(std::string_view path, std::size_t at, const PathRules& rules) {
  while (at < path.size() && is_separator(path[at], rules)) ++at;
  return at;
}

std::size_t next_separator(std::string_view path, std::size_t at, const PathRules& rules) {
  while (at < path.size() && !is_separator(path[at], rules)) ++at;
  return at;
}

// Under Windows rules "//srv/data/x" gives the prefix "\\srv\data" and length 11, which is where
// "x" starts. "C:a" gives the prefix "C:", length 2 and no root.
PathRoot parse_root(std::string_view path, const PathRules& rules) {
  PathRoot root;
  std::size_t at = 0;
  // Exactly two leading separators make a share. With three or more the text is an ordinary rooted
  // path without a prefix.
  if (rules.windows && path.size() > 2 && is_separator(path[0], rules) &&
      is_separator(path[1], rules) && !is_separator(path[2], rules)) {
    const std::size_t server_end = next_separator(path, 2, rules);
    const std::size_t share_begin = skip_separators(path, server_end, rules);
    const std::size_t share_end = next_separator(path, share_begin, rules);
    root.prefix = std::string(2, rules.separator);
    root.prefix += path.substr(2, server_end - 2);
    // A server without a share name, such as "\\srv", keeps only the server in its prefix but
    // still counts as a share.
    if (share_end > share_begin) {
      root.prefix += rules.separator;
      root.prefix += path.substr(share_begin, share_end - share_begin);
    }
    root.share = true;
    root.rooted = true;
    at = share_end;
  } else if (rules.windows && path.size() >= 2 && is_drive_letter(path[0]) && path[1] == ':') {
    root.prefix = std::string(path.substr(0, 2));
    root.drive = true;
    at = 2;
  }
  // The whole run of separators belongs to the root, so the text after length never begins with
  // one. The dirname and basename code depends on this.
  const std::size_t after = skip_separators(path, at, rules);
  root.rooted = root.rooted || after > at;
  root.length = after;
  return root;
}

bool is_absolute_root(const PathRoot& root, const PathRules& rules) {
  if (!rules.windows) return root.rooted;
  return root.share || (root.drive && root.rooted);
}

// The parts are views into `path`, which must outlive them. Runs of separators are skipped whole,
// so no part is empty.
std::vector<std::string_view> components(std::string_view path, std::size_t from,
                                         const PathRules& rules) {
  std::vector<std::string_view> parts;
  std::size_t at = skip_separators(path, from, rules);
  while (at < path.size()) {
    const std::size_t end = next_separator(path, at, rules);
    parts.push_back(path.substr(at, end - at));
    at = skip_separators(path, end, rules);
  }
  return parts;
}

// The text after the root with its trailing separators removed.
std::string_view trimmed_rest(std::string_view path, const PathRoot& root, const PathRules& rules) {
  std::string_view rest = path.substr(root.length);
  while (!rest.empty() && is_separator(rest.back(), rules)) rest.remove_suffix(1);
  return rest;
}

std::size_t last_separator(std::string_view text, const PathRules& rules) {
  // Counts down from one past the end, because an unsigned index tested against zero could not
  // step below it.
  for (std::size_t at = text.size(); at > 0; --at) {
    if (is_separator(text[at - 1], rules)) return at - 1;
  }
  return std::string_view::npos;
}

}  // namespace

PathRules native_path_rules() {
#if defined(_WIN32)
  return PathRules::windows_rules();
#else
  return PathRules::posix();
#endif
}

bool is_absolute_path(std::string_view path, const PathRules& rules) {
  return is_absolute_root(parse_root(path, rules), rules);
}

// "a/./b/../../../c" becomes "../c": the first two ".." remove "b" and "a", and the third has
// nothing left to remove and is kept. With a root in front that third one is dropped, giving "/c".
Result<std::string> normalize_path(std::string_view path, const PathRules& rules) {
  if (path.empty()) return make_error(kEmptyPathText);
  const PathRoot root = parse_root(path, rules);
  std::vector<std::string_view> kept;
  for (std::string_view part : components(path, root.length, rules)) {
    if (part == ".") continue;
    if (part == "..") {
      // A kept ".." must not be removed by the next one, or "../.." would shrink to ".".
      if (!kept.empty() && kept.back() != "..") {
        kept.pop_back();
      } else if (!root.rooted) {
        kept.push_back(part);  // a relative path may climb above where it starts
      }
      continue;
    }
    kept.push_back(part);
  }
  std::string out = root.prefix;
  // A share alone also gets its separator, so "\\srv\data" comes out as "\\srv\data\".
  if (root.rooted) out += rules.separator;
  // "a\..\C:\b" must not turn into the absolute "C:\b".
  if (rules.windows && root.prefix.empty() && !root.rooted && !kept.empty() &&
      kept.front().size() >= 2 && is_drive_letter(kept.front()[0]) && kept.front()[1] == ':') {
    out += '.';
    out += rules.separator;
  }
  for (std::size_t i = 0; i < kept.size(); ++i) {
    if (i > 0) out += rules.separator;
    out += kept[i];
  }
  // Nothing left means the place itself: "a/.." gives "." and, under Windows rules, "C:" gives
  // "C:.".
  if (kept.empty() && !root.rooted) out += '.';
  return out;
}

Result<std::string> join_paths(const std::vector<std::string>& parts, const PathRules& rules) {
  std::string joined;
  for (const std::string& part : parts) {
    if (part.empty()) continue;
    if (joined.empty()) {
      joined = part;
      continue;
    }
    // One separator where two parts meet, so that "\" and "server" never make a share's "\\".
    std::string_view tail = part;
    if (is_separator(joined.back(), rules)) {
      // Drops every leading separator of the part, so "a/" and "//b" meet as "a/b". A part made of
      // separators alone adds nothing.
      tail.remove_prefix(skip_separators(tail, 0, rules));
    } else if (!is_separator(tail.front(), rules)) {
      joined += rules.separator;
    }
    joined += tail;
  }
  if (joined.empty()) return make_error(kEmptyPathText);
  return normalize_path(joined, rules);
}

Result<std::string> resolve_paths(const std::vector<std::string>& parts,
                                  std::string_view current_folder, const PathRules& rules) {
  // Each part is applied to what the earlier ones reached, so a later absolute part discards
  // everything before it, the current folder included.
  std::string resolved(current_folder);
  for (const std::string& part : parts) {
    if (part.empty()) continue;
    const PathRoot root = parse_root(part, rules);
    if (is_absolute_root(root, rules)) {
      resolved = part;
    } else if (rules.windows && root.rooted && root.prefix.empty()) {
      // "\a" stays on the drive or share the path has reached.
      resolved = parse_root(resolved, rules).prefix + part;
    } else if (rules.windows && root.drive) {
      // "D:a" continues the path when it is already on D:, and starts at D:'s root otherwise.
      const PathRoot reached = parse_root(resolved, rules);
      const bool same_drive = reached.drive && ascii_equal_ignoring_case(reached.prefix, root.prefix);
      // With "D:\x" reached, "d:a" gives "D:\x\a"; with "C:\x" reached it gives "d:\a". A drive
      // with a root was taken by the first branch, so the text from offset 2 is relative here.
      resolved = (same_drive ? resolved : root.prefix) + rules.separator + part.substr(2);
    } else {
      // After a root such as "C:\" this doubles the separator, which normalize_path collapses at
      // the end.
      resolved += rules.separator;
      resolved += part;
    }
  }
  return normalize_path(resolved, rules);
}

Result<std::string> path_basename(std::string_view path, const PathRules& rules,
                                  const std::optional<std::string>& suffix) {
  if (path.empty()) return make_error(kEmptyPathText);
  // The root comes off first, so a drive or a share's name is never answered as a file name.
  const std::string_view rest = trimmed_rest(path, parse_root(path, rules), rules);
  if (rest.empty()) return make_error(kNoFileNameText);
  const std::size_t separator = last_separator(rest, rules);
  std::string_view name = separator == std::string_view::npos ? rest : rest.substr(separator + 1);
  // The name must be longer than the suffix, so ".txt" without ".txt" stays ".txt" and the answer
  // is never empty.
  if (suffix && name.size() > suffix->size() && name.ends_with(*suffix)) {
    name.remove_suffix(suffix->size());
  }
  return std::string(name);
}

Result<std::string> path_dirname(std::string_view path, const PathRules& rules) {
  if (path.empty()) return make_error(kEmptyPathText);
  const PathRoot root = parse_root(path, rules);
  std::string_view rest = trimmed_rest(path, root, rules);
  if (rest.empty()) return make_error(kNoParentText);
  // Taken from the given text, not from the root's prefix, so "C:/a" answers "C:/" with its own
  // separator.
  const std::string_view root_text = path.substr(0, root.length);
  const std::size_t separator = last_separator(rest, rules);
  if (separator == std::string_view::npos) {
    return root_text.empty() ? std::string(".") : std::string(root_text);
  }
  // Cutting at the last separator can leave others before it: "/a//b" has "a/" here, trimmed to
  // "a" for the answer "/a".
  rest = rest.substr(0, separator);
  while (!rest.empty() && is_separator(rest.back(), rules)) rest.remove_suffix(1);
  return std::string(root_text) + std::string(rest);
}

Result<std::string> path_extname(std::string_view path, const PathRules& rules) {
  auto name = path_basename(path, rules);
  // A root alone fails in path_basename for want of a file name, but is reported here as having no
  // extension.
  if (!name) return make_error(path.empty() ? kEmptyPathText : kNoExtensionText);
  const std::size_t dot = name->rfind('.');
  // The last test catches "..", whose last dot is not at the start. "a.tar.gz" passes all three
  // and gives ".gz".
  if (dot == std::string::npos || dot == 0 || name->find_first_not_of('.') == std::string::npos) {
    return make_error(kNoExtensionText);
  }
  return name->substr(dot);
}

}  // namespace orvanta
