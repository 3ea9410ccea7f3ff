#include "groups/path/path_group.h"

#include <filesystem>
#include <memory>
#include <system_error>

#include "bridge/page_scripts/page_scripts.h"
#include "groups/path/path_table.h"
#include "path/path_commands.h"
#include "support/os_error.h"

namespace orvanta {
namespace {

// Read for every `resolve`, since the process may change its folder at any time.
Result<std::string> current_folder() {
  std::error_code failed;
  const std::filesystem::path folder = std::filesystem::current_path(failed);
  if (failed) return make_error("the current folder is unknown: " + os_error_text(failed));
  const std::u8string text = folder.u8string();
  return std::string(text.begin(), text.end());
}

}  // namespace

void run_path_row(const PathGroup& group, const CommandDeclaration&, CommandRequest&& request, StopToken) {
  const PathCommandContext context{group.rules, group.folders, group.identifier, current_folder};
  request.reply.answer(run_path_command(request.command, request.payload, context));
}

ShellPlugin path_group(const AppContext& context, const BaseFolderSource& folders) {
  const PathRules rules = native_path_rules();
  ShellPlugin group;
  group.name = "path";
  group.commands = CommandTable::bind(
      path_table::kPathCommands,
      std::make_shared<const PathGroup>(PathGroup{rules, folders, context.config.identifier}));
  group.page_scripts.push_back(
      path_group_script(std::string(1, rules.separator), std::string(1, rules.delimiter)));
  return group;
}

}  // namespace orvanta
