#include "groups/builtin_groups.h"

#include "bridge/bridge_names.h"
#include "bridge/page_scripts/page_scripts.h"
#include "groups/app/app_group.h"
#include "groups/event/event_group.h"
#include "groups/image/image_group.h"
#include "groups/menu/menu_group.h"
#include "groups/path/path_group.h"
#include "groups/resources/resources_group.h"
#include "groups/window/window_groups.h"
#include "platform/os_name.h"

namespace orvanta {

std::vector<ShellPlugin> builtin_groups(const BuiltinGroupServices& services) {
  const WindowGroupServices windows{services.platform, services.windows};
  const CloseWatch close_watch{services.loop, services.platform, services.events};
  std::vector<ShellPlugin> groups;
  groups.push_back(path_group(services.context, services.platform.folders()));
  groups.push_back(event_group({services.events, services.windows, close_watch}));
  groups.push_back(window_group(windows));
  groups.push_back(webview_group(windows));
  groups.push_back(app_group(services.context, services.resources));
  groups.push_back(resources_group(services.resources));
  groups.push_back(image_group(services.resources));
  groups.push_back(
      menu_group({services.platform, services.resources, services.events, services.windows}));
  groups[2].page_scripts.push_back(drag_region_script(platform::kOsName));
  return groups;
}

// The channel group answers the fetch of streamed data; its name cannot clash with a plugin's.
ShellPlugin channel_group(std::shared_ptr<ChannelDataQueue> queue) {
  ShellPlugin group;
  group.name = bridge_names::kChannelPluginName;
  group.commands = [queue = std::move(queue)](CommandRequest&& request) {
    return handle_channel_fetch(std::move(request), *queue);
  };
  return group;
}

}  // namespace orvanta
