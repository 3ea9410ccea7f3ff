#include "runtime/builtin_groups.h"

#include "bridge/bridge_names.h"
#include "bridge/page_scripts/page_scripts.h"
#include "runtime/event_group.h"
#include "runtime/menu_group.h"
#include "context/installer_kind.h"
#include "platform/os_name.h"
#include "runtime/path_group.h"
#include "runtime/resource_groups.h"
#include "runtime/running_app.h"
#include "runtime/window_groups.h"

namespace orvanta {
namespace {

ShellPlugin named_group(const char* name) {
  ShellPlugin group;
  group.name = name;
  group.setup = [](RunningApp&, const nlohmann::json&) { return Result<void>{}; };
  return group;
}

nlohmann::json bundle_type() {
  const auto kind = packaged_installer_kind();
  return kind ? nlohmann::json(installer_kind_name(*kind)) : nlohmann::json();
}

// The application group's information queries; its other commands are not here yet.
ShellPlugin app_group(const AppContext& context) {
  ShellPlugin group = named_group("app");
  auto app = std::make_shared<RunningApp*>(nullptr);
  group.setup = [app](RunningApp& running, const nlohmann::json&) {
    *app = &running;
    return Result<void>{};
  };
  group.handler = [app, name = context.package.name,
                   version = context.package.version.to_string(),
                   identifier = context.config.identifier](CommandRequest&& request) {
    if (request.command == "name") return request.reply.resolve(name), true;
    if (request.command == "version") return request.reply.resolve(version), true;
    if (request.command == "identifier") return request.reply.resolve(identifier), true;
    if (request.command == "shell_version") return request.reply.resolve(kShellVersion), true;
    if (request.command == "bundle_type") return request.reply.resolve(bundle_type()), true;
    if (request.command == "default_window_icon") {
      RunningApp& running = **app;
      request.reply.answer(default_window_icon_answer(running.context(), running.resources(),
                                                      request.window_label));
      return true;
    }
    return false;
  };
  return group;
}

}  // namespace

std::vector<ShellPlugin> builtin_groups(const AppContext& context) {
  std::vector<ShellPlugin> groups;
  groups.push_back(path_group(context));
  groups.push_back(event_group());
  groups.push_back(window_group());
  groups.push_back(webview_group());
  groups.push_back(app_group(context));
  groups.push_back(resources_group());
  groups.push_back(image_group());
  groups.push_back(menu_group());
  groups[2].page_scripts.push_back(drag_region_script(platform::kOsName));
  return groups;
}

// The channel group answers the fetch of streamed data; its name cannot clash with a plugin's.
ShellPlugin channel_group(std::shared_ptr<ChannelDataQueue> queue) {
  ShellPlugin group = named_group(bridge_names::kChannelPluginName);
  group.handler = [queue = std::move(queue)](CommandRequest&& request) {
    return handle_channel_fetch(std::move(request), *queue);
  };
  return group;
}

}  // namespace orvanta
