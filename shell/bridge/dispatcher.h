#pragma once
// Takes a request from either transport, checks its invoke key and, for plugin commands, its
// permission, and hands it to its owner: the named plugin, or the program's handler.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "bridge/access_policy.h"
#include "bridge/command_request.h"
#include "support/standard_error.h"

namespace orvanta {

// The handler of a registered plugin, or nothing when no plugin has that name.
using PluginLookup = std::function<const CommandHandler*(std::string_view plugin_name)>;
// Receives the one line written for a request that presents a wrong invoke key.
using DiagnosticSink = std::function<void(std::string_view line)>;

// "plugin:" + plugin + "|" + command: the plugin is the text up to the first "|", the command the
// text after it up to the next one (empty when there is none).
struct PluginCommand {
  std::string_view plugin;
  std::string_view command;
};
std::optional<PluginCommand> split_plugin_command(std::string_view command);

class Dispatcher {
 public:
  Dispatcher(std::string invoke_key, const AccessPolicy& access, PluginLookup plugins,
             CommandHandler program_handler, DiagnosticSink diagnostics = write_to_stderr);

  // Runs on the event loop's thread. Every request is answered, by its owner or here, except one
  // with a wrong invoke key, which is dropped.
  void dispatch(CommandRequest&& request) const;

 private:
  std::string invoke_key_;
  const AccessPolicy& access_;
  PluginLookup plugins_;
  CommandHandler program_handler_;
  DiagnosticSink diagnostics_;
};

}  // namespace orvanta
