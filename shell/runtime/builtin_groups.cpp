#include "runtime/builtin_groups.h"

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

ShellPlugin channel_group() { return named_group(kChannelPluginName); }

}  // namespace orvanta
