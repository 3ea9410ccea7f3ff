#include "runtime/builtin_groups.h"

#include "bridge/bridge_names.h"
#include "bridge/page_scripts.h"
#include "runtime/event_group.h"
#include "platform/os_name.h"

namespace orvanta {
namespace {

ShellPlugin named_group(const char* name) {
  ShellPlugin group;
  group.name = name;
  group.setup = [](RunningApp&, const nlohmann::json&) { return Result<void>{}; };
  return group;
}

// The application group's information queries; its other commands are not here yet.
ShellPlugin app_group(const AppContext& context) {
  ShellPlugin group = named_group("app");
  group.handler = [name = context.package.name, version = context.package.version.to_string(),
                   identifier = context.config.identifier](CommandRequest request) {
    if (request.command == "name") return request.reply.resolve(name), true;
    if (request.command == "version") return request.reply.resolve(version), true;
    if (request.command == "identifier") return request.reply.resolve(identifier), true;
    if (request.command == "shell_version") return request.reply.resolve(kShellVersion), true;
    return false;
  };
  return group;
}

}  // namespace

std::vector<ShellPlugin> builtin_groups(const AppContext& context) {
  std::vector<ShellPlugin> groups;
  groups.push_back(named_group("path"));
  groups.push_back(event_group());
  for (const char* name : {"window", "webview"}) groups.push_back(named_group(name));
  groups.push_back(app_group(context));
  for (const char* name : {"resources", "image", "menu"}) groups.push_back(named_group(name));
  // Paths on this build are POSIX paths.
  groups[0].page_scripts.push_back(path_group_script("/", ":"));
  groups[2].page_scripts.push_back(drag_region_script(platform::kOsName));
  return groups;
}

// The channel group answers the fetch of streamed data; its name cannot clash with a plugin's.
ShellPlugin channel_group(std::shared_ptr<ChannelDataQueue> queue) {
  ShellPlugin group = named_group(bridge_names::kChannelPluginName);
  group.handler = [queue = std::move(queue)](CommandRequest request) {
    return handle_channel_fetch(std::move(request), *queue);
  };
  return group;
}

}  // namespace orvanta
