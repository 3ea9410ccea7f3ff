#pragma once
// A named command group with a setup step, its command table and scripts placed in every page.

#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "bridge/permissions/permission_state.h"
#include "bridge/commands/command_table.h"
#include "runtime/command_handler.h"
#include "runtime/worker_pool.h"
#include "support/event_loop.h"
#include "support/result.h"

namespace orvanta {

// What a plugin's handler may use; each outlives every request and every task of the pool.
struct PluginServices {
  EventLoop& loop;
  WorkerPool& workers;
  // For commands that read their scopes: the table with its scope cache.
  const PermissionState& permissions;
};

struct ShellPlugin {
  std::string name;
  // Runs when the plugin is initialised, once the services exist, with its entry of the
  // configuration's plugin section (null when there is none), and gives the plugin's commands: its
  // table bound to what its handlers use, or a bare handler. A failure fails building the
  // application. Without it, `commands` serve as given.
  std::function<Result<CommandTable>(const PluginServices&, const nlohmann::json&)> setup;
  CommandTable commands;
  std::vector<std::string> page_scripts;
};

}  // namespace orvanta
