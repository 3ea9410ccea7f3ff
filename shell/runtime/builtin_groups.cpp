/*
 * Builds the shell's own command groups as plugins, each a name with a handler that takes a
 * request and answers through its reply. The list is assembled from one set of services, whose
 * references are handed on to the groups, so those services have to outlive the handlers. The
 * channel group is made separately and shares ownership of its queue instead.
 */
#include "runtime/builtin_groups.h"

#include "bridge/bridge_names.h"
#include "bridge/page_scripts/page_scripts.h"
#include "context/installer_kind.h"
#include "platform/os_name.h"
#include "runtime/event_group.h"
#include "runtime/menu_group.h"
#include "runtime/path_group.h"
#include "runtime/resource_groups.h"
#include "runtime/window_groups.h"

namespace orvanta {
namespace {

ShellPlugin named_group(const char* name) {
  ShellPlugin group;
  group.name = name;
  return group;
}

nlohmann::json bundle_type() {
  const auto kind = packaged_installer_kind();
  // Without a packaged installer kind the answer is JSON null, not an empty string.
  return kind ? nlohmann::json(installer_kind_name(*kind)) : nlohmann::json();
}

// The application group's information queries; its other commands are not here yet.
// The context and the table outlive every request.
ShellPlugin app_group(const AppContext& context, ResourceTable& resources) {
  ShellPlugin group = named_group("app");
  // The three texts are copied into the handler once, while the context and the table are held by
  // reference.
  group.handler = [&context, &resources, name = context.package.name,
                   version = context.package.version.to_string(),
                   identifier = context.config.identifier](CommandRequest&& request) {
    // The comma runs the reply first and then returns true, marking the command as taken.
    if (request.command == "name") return request.reply.resolve(name), true;
    if (request.command == "version") return request.reply.resolve(version), true;
    if (request.command == "identifier") return request.reply.resolve(identifier), true;
    if (request.command == "shell_version") return request.reply.resolve(kShellVersion), true;
    if (request.command == "bundle_type") return request.reply.resolve(bundle_type()), true;
    if (request.command == "default_window_icon") {
      // The label goes along because the table keeps resources per window.
      request.reply.answer(default_window_icon_answer(context, resources, request.window_label));
      return true;
    }
    // An unknown command leaves with its reply unused.
    return false;
  };
  return group;
}

}  // namespace

std::vector<ShellPlugin> builtin_groups(const BuiltinGroupServices& services) {
  const WindowGroupServices windows{services.loop, services.platform, services.windows};
  const CloseWatch close_watch{services.loop, services.platform, services.events};
  std::vector<ShellPlugin> groups;
  groups.push_back(path_group(services.context, services.platform.folders()));
  groups.push_back(event_group({services.workers, services.events, services.windows, close_watch}));
  groups.push_back(window_group(windows));
  groups.push_back(webview_group(windows));
  groups.push_back(app_group(services.context, services.resources));
  groups.push_back(resources_group(services.resources));
  groups.push_back(image_group(services.resources));
  groups.push_back(menu_group(
      {services.loop, services.platform, services.resources, services.events, services.windows}));
  // Index 2 is the window group, after path (0) and event (1); a group inserted before it would
  // shift the script onto another one.
  groups[2].page_scripts.push_back(drag_region_script(platform::kOsName));
  return groups;
}

// The channel group answers the fetch of streamed data; its name cannot clash with a plugin's.
ShellPlugin channel_group(std::shared_ptr<ChannelDataQueue> queue) {
  ShellPlugin group = named_group(bridge_names::kChannelPluginName);
  // The handler dereferences the queue unchecked, so it must not be null.
  group.handler = [queue = std::move(queue)](CommandRequest&& request) {
    return handle_channel_fetch(std::move(request), *queue);
  };
  return group;
}

}  // namespace orvanta
