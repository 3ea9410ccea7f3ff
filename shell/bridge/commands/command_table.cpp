/*
 * Finds a command by walking its group's rows in order until a name matches, and cuts a row's key
 * list into separate strings.
 */
#include "bridge/commands/command_table.h"

namespace orvanta {

const CommandTable::Entry* CommandTable::find(std::string_view command) const {
  for (const Entry& entry : entries_) {
    if (entry.declaration.name == command) return &entry;
  }
  return nullptr;
}

std::vector<std::string> argument_keys(const CommandDeclaration& command) {
  std::vector<std::string> keys;
  std::string_view rest = command.arguments;
  while (!rest.empty()) {
    const auto space = rest.find(' ');
    // With no space left, the count is npos and substr takes the whole rest.
    keys.emplace_back(rest.substr(0, space));
    rest = space == std::string_view::npos ? std::string_view() : rest.substr(space + 1);
  }
  return keys;
}

}  // namespace orvanta
