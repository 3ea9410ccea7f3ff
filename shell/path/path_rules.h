#pragma once
// Lexical path arithmetic on UTF-8 text, under POSIX or Windows rules. Nothing here looks at the
// file system: a path is only computed on, never opened, so links and missing files play no part.
//
// Under Windows rules both "/" and "\" separate, a path may begin with a drive ("C:") or a UNC
// share ("\\server\share"), and the paths this file writes use "\". Only a drive with a root
// ("C:\") or a share is absolute; "\a" and "C:a" still depend on the current folder.
//
// The computing functions (join, normalize, resolve) write paths with single separators, no "."
// components, ".." only at the start of a relative path, and no trailing separator except after a
// root. basename, dirname and extname answer part of the text as it was given.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "support/result.h"

namespace orvanta {

struct PathRules {
  char separator;  // the one written between components
  char delimiter;  // between paths in a list such as PATH
  bool windows;

  static constexpr PathRules posix() { return {'/', ':', false}; }
  static constexpr PathRules windows_rules() { return {'\\', ';', true}; }
};

// The rules of the system the program is built for.
PathRules native_path_rules();

// The failures of the path computations; pages match on these texts, so each is written here only.
inline constexpr const char* kEmptyPathText = "path is empty";
inline constexpr const char* kNoParentText = "path has no parent";
inline constexpr const char* kNoFileNameText = "path has no file name";
inline constexpr const char* kNoExtensionText = "path has no extension";

// False for the empty path.
bool is_absolute_path(std::string_view path, const PathRules& rules);

Result<std::string> normalize_path(std::string_view path, const PathRules& rules);

// The non-empty parts one after another, then normalised; an absolute part does not restart the
// path (resolve does that). Fails with kEmptyPathText when every part is empty.
Result<std::string> join_paths(const std::vector<std::string>& parts, const PathRules& rules);

// The parts applied in order to the current folder, each absolute one starting over, then
// normalised; empty parts are skipped, and no parts at all give the current folder.
Result<std::string> resolve_paths(const std::vector<std::string>& parts,
                                  std::string_view current_folder, const PathRules& rules);

// The last component, trailing separators aside, without `suffix` when it ends with it and is
// longer. A root alone ("/", "C:\", "\\server\share") has no file name.
Result<std::string> path_basename(std::string_view path, const PathRules& rules,
                                  const std::optional<std::string>& suffix = std::nullopt);

// All but the last component: "." for a bare relative name, the root for a name right under it.
// A root alone has no parent.
Result<std::string> path_dirname(std::string_view path, const PathRules& rules);

// The file name from its last dot on (".txt", "." for "name."). Names without a dot, names whose
// only dot leads (".profile") and names made of dots have no extension.
Result<std::string> path_extname(std::string_view path, const PathRules& rules);

}  // namespace orvanta
