#include "runtime/path_group.h"

#include <filesystem>
#include <system_error>

#include "bridge/page_scripts/page_scripts.h"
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

ShellPlugin path_group(const AppContext& context, const BaseFolderSource& folders) {
  const PathRules rules = native_path_rules();
  ShellPlugin group;
  group.name = "path";
  group.handler = [&folders, rules,
                   identifier = context.config.identifier](CommandRequest&& request) {
    if (!is_path_command(request.command)) return false;
    const PathCommandContext path_context{rules, folders, identifier, current_folder};
    request.reply.answer(run_path_command(request.command, request.payload, path_context));
    return true;
  };
  group.page_scripts.push_back(
      path_group_script(std::string(1, rules.separator), std::string(1, rules.delimiter)));
  return group;
}

}  // namespace orvanta
