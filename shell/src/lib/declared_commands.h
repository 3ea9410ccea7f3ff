#pragma once
// Every command table the program registers, without handlers: the built-in groups' and the link
// opener's. The build's check of the tables (written by orvanta_permission_resolver) asks these
// questions of it at compile time.

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

#include "groups/builtin_tables.h"
#include "opener/opener_plugin.h"
#include "opener/opener_table.h"

namespace orvanta::declared_commands {

inline constexpr auto kOpener = declarations(opener_table::kOpenerCommands);

inline constexpr auto kGroups = [] {
  std::array<DeclaredGroup, builtin_tables::kGroups.size() + 1> groups{};
  for (std::size_t i = 0; i < builtin_tables::kGroups.size(); ++i)
    groups[i] = builtin_tables::kGroups[i];
  groups.back() = DeclaredGroup{kOpenerPluginName, kOpener};
  return groups;
}();

// A copy, not a pointer: g++ under its sanitizers will not compare an address with null while it
// evaluates a constant.
constexpr std::optional<CommandDeclaration> find(std::string_view group, std::string_view command) {
  for (const DeclaredGroup& declared : kGroups) {
    if (declared.name != group) continue;
    for (const CommandDeclaration& row : declared.commands) {
      if (row.name == command) return row;
    }
  }
  return std::nullopt;
}

constexpr bool answers(std::string_view group, std::string_view command) {
  for (const DeclaredGroup& declared : kGroups) {
    if (declared.name == group && !declared.registered) return true;
  }
  const std::optional<CommandDeclaration> row = find(group, command);
  return row && (row->handled || !row->unavailable.empty());
}

constexpr std::size_t row_count() {
  std::size_t count = 0;
  for (const DeclaredGroup& declared : kGroups) count += declared.commands.size();
  return count;
}

// Commands named internal_ serve the page scripts themselves (the title bar's toggle) and stay out
// of the page-side types.
constexpr std::size_t typed_row_count() {
  std::size_t count = 0;
  for (const DeclaredGroup& declared : kGroups) {
    for (const CommandDeclaration& row : declared.commands)
      count += row.name.starts_with("internal_") ? 0 : 1;
  }
  return count;
}

// Whether the space-separated lists hold the same keys, in any order. A key's "?" is left out of
// the comparison: the types may let a page leave out a key whose row reads it as it is (null or
// absent).
constexpr bool same_keys(std::string_view a, std::string_view b) {
  const auto count = [](std::string_view list) {
    std::size_t words = 0;
    for (std::size_t i = 0; i < list.size(); ++i) {
      if (list[i] != ' ' && (i == 0 || list[i - 1] == ' ')) ++words;
    }
    return words;
  };
  const auto bare = [](std::string_view key) {
    return key.ends_with('?') ? key.substr(0, key.size() - 1) : key;
  };
  const auto contains = [bare](std::string_view list, std::string_view key) {
    while (!list.empty()) {
      const auto space = list.find(' ');
      if (bare(list.substr(0, space)) == bare(key)) return true;
      list = space == std::string_view::npos ? std::string_view() : list.substr(space + 1);
    }
    return false;
  };
  if (count(a) != count(b)) return false;
  std::string_view rest = a;
  while (!rest.empty()) {
    const auto space = rest.find(' ');
    if (!contains(b, rest.substr(0, space))) return false;
    rest = space == std::string_view::npos ? std::string_view() : rest.substr(space + 1);
  }
  return true;
}

constexpr bool typed_as(std::string_view group, std::string_view command, std::string_view keys,
                        AnswerShape answer) {
  const std::optional<CommandDeclaration> row = find(group, command);
  return row && row->answer == answer && same_keys(row->arguments, keys);
}

}  // namespace orvanta::declared_commands
