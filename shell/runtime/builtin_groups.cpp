#include "runtime/builtin_groups.h"

#include "bridge/bridge_names.h"

namespace orvanta {
namespace {

ShellPlugin named_group(const char* name) {
  ShellPlugin group;
  group.name = name;
  group.setup = [](RunningApp&, const nlohmann::json&) { return Result<void>{}; };
  return group;
}

}  // namespace

std::vector<ShellPlugin> builtin_groups() {
  std::vector<ShellPlugin> groups;
  for (const char* name : {"path", "event", "window", "webview", "app", "resources", "image", "menu"}) {
    groups.push_back(named_group(name));
  }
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
