#pragma once

#include <string>
#include <vector>

#include "runtime/shell_plugin.h"
#include "support/result.h"

namespace orvanta {

// The window shell's own name; together with "core" it cannot name a plugin.
inline constexpr const char* kShellName = "orvanta";

// Plugins in registration order, at most one per name.
class PluginRegistry {
 public:
  // A name already present is removed and the new entry appended at the end.
  Result<void> add(ShellPlugin plugin);

  const std::vector<ShellPlugin>& plugins() const { return plugins_; }
  const ShellPlugin* find(const std::string& name) const;

 private:
  std::vector<ShellPlugin> plugins_;
};

bool is_reserved_plugin_name(const std::string& name);

}  // namespace orvanta
