/*
 * Reads the declarations by plain string search rather than with a TypeScript parser, so it
 * accepts only a narrow layout. read_command_map cuts out the interface body and walks it line by
 * line; split_top divides a line's type arguments, add_keys turns the first into argument keys and
 * answer_shape turns the second into a shape name. A line or argument type that cannot be read
 * ends the whole read with an error, while an unlisted answer type passes as "Other".
 */
#include "bridge/permissions/permission_resolver/command_map.h"

#include <array>
#include <utility>

namespace orvanta {
namespace {

// The result is a view into the caller's text, as are the parts split_top builds from it, so that
// text must outlive them.
std::string_view trim(std::string_view text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t\r\n");
  return text.substr(first, last - first + 1);
}

// Splits at each separator that stands outside every bracket pair.
std::vector<std::string_view> split_top(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  int depth = 0;
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '<' || c == '{' || c == '[' || c == '(') ++depth;
    if (c == '>' || c == '}' || c == ']' || c == ')') --depth;
    // Depth is updated before this test, so in `Record<string, never>, null` the first comma is
    // seen at depth 1 and kept, and only the second one splits.
    if (depth == 0 && c == separator) {
      parts.push_back(trim(text.substr(start, i - start)));
      start = i + 1;
    }
  }
  // The tail is added even when empty: `a;` split at ';' gives `a` and an empty part, and empty
  // text gives one empty part.
  parts.push_back(trim(text.substr(start)));
  return parts;
}

// The named argument types the map uses, by the keys they stand for.
constexpr std::array<std::pair<std::string_view, std::string_view>, 4> kNamedArguments = {{
    {"Labelled", ""},
    {"MenuAddress", "rid kind"},
    {"Record<string, never>", ""},
    {"Bytes", ""},  // the raw request body: no keys
}};

constexpr std::array<std::pair<std::string_view, std::string_view>, 11> kAnswerShapes = {{
    {"string[]", "Labels"},
    {"RawWebviewEntry[]", "Webviews"},
    {"number", "Number"},
    {"boolean", "Flag"},
    {"string", "Text"},
    {"Theme | null", "Theme"},
    {"RawPhysicalSize", "Size"},
    {"RawPhysicalPosition", "Position"},
    {"RawMonitor | null", "Monitor"},
    {"RawMonitor[]", "Monitors"},
    {"null", "Nothing"},
}};

// Unions and intersections both add up: the keys of every part are appended, repeats included.
// `MenuAddress & { items?: string[]; }` gives rid, kind and `items?`. On failure, keys may already
// hold part of the result.
Result<void> add_keys(std::string_view type, std::vector<std::string>& keys) {
  for (const std::string_view alternative : split_top(type, '|')) {
    for (const std::string_view part : split_top(alternative, '&')) {
      if (part.starts_with('{') && part.ends_with('}')) {
        for (const std::string_view member : split_top(part.substr(1, part.size() - 2), ';')) {
          // A ';' after the last member leaves an empty part here.
          if (member.empty()) continue;
          const auto colon = member.find(':');
          if (colon == std::string_view::npos)
            return make_error("cannot read the member `" + std::string(member) + "`");
          keys.emplace_back(trim(member.substr(0, colon)));
        }
        continue;
      }
      bool known = false;
      for (const auto& [name, named_keys] : kNamedArguments) {
        if (part != name) continue;
        // Set apart from the loop below, because a type listed with no keys is still a known one.
        known = true;
        std::string_view rest = named_keys;
        while (!rest.empty()) {
          const auto space = rest.find(' ');
          keys.emplace_back(rest.substr(0, space));
          rest = space == std::string_view::npos ? std::string_view() : rest.substr(space + 1);
        }
      }
      if (!known) return make_error("cannot read the argument keys of `" + std::string(part) + "`");
    }
  }
  return {};
}

// Compares the whole text, spacing included, so `Theme | null` must be written exactly as in the
// table to be recognised.
std::string answer_shape(std::string_view type) {
  for (const auto& [text, shape] : kAnswerShapes) {
    if (type == text) return std::string(shape);
  }
  return "Other";
}

}  // namespace

Result<std::vector<DeclaredCommandType>> read_command_map(std::string_view declarations) {
  constexpr std::string_view kOpening = "interface CommandMap {";
  const auto opening = declarations.find(kOpening);
  if (opening == std::string_view::npos) return make_error("no `interface CommandMap` found");
  const auto body_start = opening + kOpening.size();
  // Matches a brace indented by exactly two spaces; braces nested deeper in the body do not end
  // it.
  const auto closing = declarations.find("\n  }", body_start);
  if (closing == std::string_view::npos) return make_error("the CommandMap does not end");

  std::vector<DeclaredCommandType> commands;
  std::string_view body = declarations.substr(body_start, closing - body_start);
  while (!body.empty()) {
    const auto end = body.find('\n');
    const std::string_view line = trim(body.substr(0, end));
    body = end == std::string_view::npos ? std::string_view() : body.substr(end + 1);
    if (line.empty() || line.starts_with("//")) continue;
    const auto fail = [&](const std::string& why) {
      return make_error("CommandMap line `" + std::string(line) + "`: " + why);
    };
    constexpr std::string_view kCommand = "Command<";
    const auto name_end = line.find("':");
    const auto type_start = line.find(kCommand);
    // An entry has to stand whole on one line, since each line is judged alone.
    if (!line.starts_with('\'') || name_end == std::string_view::npos ||
        type_start == std::string_view::npos || !line.ends_with(">;")) {
      return fail("expected 'command': Command<args, answer>;");
    }
    // Drops everything up to `Command<` and the final `>;`. For `'plugin:a|b': Command<Labelled,
    // null>;` the line has 38 characters and type_start is 14, so 38 - 2 - 14 - 8 leaves the 14 of
    // `Labelled, null`.
    const std::string_view inner =
        line.substr(type_start + kCommand.size(), line.size() - 2 - type_start - kCommand.size());
    const auto parts = split_top(inner, ',');
    if (parts.size() != 2) return fail("expected two type arguments");
    DeclaredCommandType command{
        std::string(line.substr(1, name_end - 1)), {}, answer_shape(parts[1])};
    if (auto keys = add_keys(parts[0], command.keys); !keys) return fail(keys.error());
    commands.push_back(std::move(command));
  }
  return commands;
}

}  // namespace orvanta
