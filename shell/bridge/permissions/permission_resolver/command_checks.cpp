/*
 * Writes a C++ source text whose static_asserts compare the command tables with the permission
 * manifests, the resolved table and the declared types. Nothing is compared here: a mismatch shows
 * up when the written text is compiled, with the message composed for that command. For manifests
 * and types alike, one assertion per command is followed by one on the row count, and the two
 * together rule out extra rows.
 */
#include "bridge/permissions/permission_resolver/command_checks.h"

#include <set>
#include <utility>

#include <nlohmann/json.hpp>

namespace orvanta {
namespace {

// A C++ string literal of the text; the JSON writer escapes everything a C++ literal needs.
std::string literal(const std::string& text) {
  // dump also adds the surrounding quotes, and it throws on text that is not valid UTF-8.
  return nlohmann::json(text).dump();
}

// "plugin:menu|append" as its group and command.
std::pair<std::string, std::string> split(const std::string& command) {
  // The 7 is the length of "plugin:". In the example the bar is at 11, so the group is the 4
  // characters from 7 and the command starts at 12. The prefix is skipped by length and not
  // compared, so callers must pass names of this form.
  const auto bar = command.find('|');
  return {command.substr(7, bar - 7), command.substr(bar + 1)};
}

// Keeps the order of the keys and puts one space between them; no keys give an empty text.
std::string joined(const std::vector<std::string>& keys) {
  std::string text;
  for (const auto& key : keys) text += (text.empty() ? "" : " ") + key;
  return text;
}

}  // namespace

std::string command_checks_source(const CommandCheckInputs& inputs) {
  // A set, because several permissions may allow the same command and the row count below needs
  // each name once. Its sorted order also keeps the written assertions independent of the order of
  // the manifests.
  std::set<std::string> listed;
  for (const auto& manifest : inputs.manifests) {
    for (const auto& permission : manifest.permissions) {
      for (const auto& command : permission.allowed_commands) {
        listed.insert("plugin:" + manifest.plugin_name() + "|" + command);
      }
    }
  }

  std::string out =
      "// Written by orvanta_permission_resolver from the permission manifests and "
      "global_api.d.ts;\n"
      "// compiling it is the build's check of the command tables.\n"
      "#include \"lib/declared_commands.h\"\n\n"
      "namespace orvanta::declared_commands {\n\n"
      "// Every command a permission manifest lists has a row.\n";
  for (const auto& command : listed) {
    const auto [group, name] = split(command);
    out +=
        "static_assert(find(" + literal(group) + ", " + literal(name) + "), " +
        literal(command + " is in the permission manifests but has no row in its group's table") +
        ");\n";
  }

  out +=
      "\n// Every granted command answers: it has a handler, a refusal for this platform, or its "
      "group\n"
      "// is one this platform leaves unregistered.\n";
  for (const auto& [command, entries] : inputs.table.allowed) {
    const auto [group, name] = split(command);
    out += "static_assert(answers(" + literal(group) + ", " + literal(name) + "), " +
           literal(command +
                   " is granted, but its row has no handler and no refusal for this platform") +
           ");\n";
  }

  // Each listed command has a row, so as many rows as listed commands leaves no row unlisted and
  // none there twice (a count, where comparing every row with every name would outrun the
  // compilers' limits on constant evaluation).
  out += "\n// No row is missing from the manifests, and none is there twice.\n";
  out +=
      "static_assert(row_count() == " + std::to_string(listed.size()) +
      ", \"a command table has a row that no permission manifest lists, or a command twice\");\n";

  out +=
      "\n// The CommandMap of global_api.d.ts holds each row once, with its keys and answer "
      "shape.\n";
  std::set<std::string> typed;
  for (const auto& declared : inputs.declared_types) {
    const auto [group, name] = split(declared.command);
    const std::string keys = joined(declared.keys);
    // The answer is written as a bare enumerator name, not as a literal, so it must be a member of
    // AnswerShape for the text to compile.
    out += "static_assert(typed_as(" + literal(group) + ", " + literal(name) + ", " +
           literal(keys) + ", AnswerShape::" + declared.answer + "), " +
           literal("global_api.d.ts declares " + declared.command + " with the keys `" + keys +
                   "` and a " + declared.answer + " answer; its table row differs") +
           ");\n";
    // A repeated declaration would pass typed_as twice and leave the count unchanged, so it gets
    // an assertion that always fails.
    if (!typed.insert(declared.command).second) {
      out += "static_assert(false, " +
             literal("global_api.d.ts declares " + declared.command + " twice") + ");\n";
    }
  }
  out += "static_assert(typed_row_count() == " + std::to_string(typed.size()) +
         ", \"a command table has a row that the CommandMap of global_api.d.ts lacks\");\n";
  out += "\n}  // namespace orvanta::declared_commands\n";
  return out;
}

}  // namespace orvanta
