#pragma once
// A named command group with a setup step, a command handler and scripts placed in every page.

#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "runtime/command_handler.h"
#include "support/result.h"

namespace orvanta {

class RunningApp;

struct ShellPlugin {
  std::string name;
  // Runs when the plugin is initialised, with its entry of the configuration's plugin section
  // (null when there is none). A failure fails building the application.
  std::function<Result<void>(RunningApp&, const nlohmann::json&)> setup;
  CommandHandler handler = handle_no_command;
  std::vector<std::string> page_scripts;
};

}  // namespace orvanta
