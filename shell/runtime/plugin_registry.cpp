/*
 * Holds the plugins in one vector that is searched by exact name, and refuses the two reserved
 * names before anything in the list changes.
 */
#include "runtime/plugin_registry.h"

#include <algorithm>

namespace orvanta {

bool is_reserved_plugin_name(const std::string& name) { return name == "core" || name == kShellName; }

Result<void> PluginRegistry::add(ShellPlugin plugin) {
  if (is_reserved_plugin_name(plugin.name)) {
    return make_error("plugin name `" + plugin.name + "` is reserved");
  }
  std::erase_if(plugins_, [&](const ShellPlugin& p) { return p.name == plugin.name; });
  plugins_.push_back(std::move(plugin));
  return {};
}

const ShellPlugin* PluginRegistry::find(const std::string& name) const {
  const auto it = std::find_if(plugins_.begin(), plugins_.end(),
                               [&](const ShellPlugin& p) { return p.name == name; });
  // The pointer goes into the vector itself, so a later add can leave it dangling.
  return it == plugins_.end() ? nullptr : &*it;
}

}  // namespace orvanta
