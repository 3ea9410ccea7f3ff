#pragma once
// Takes a request from either transport, checks its invoke key and, for plugin commands, its
// permission, and hands it to its owner: the named plugin, or the program's handler.

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "bridge/dispatch/access_policy.h"
#include "bridge/dispatch/command_threads.h"
#include "bridge/requests/command_request.h"
#include "support/standard_error.h"
#include "support/throttled_line.h"

namespace orvanta {

// The command table of a registered plugin, or nothing when no plugin has that name.
using PluginLookup = std::function<const CommandTable*(std::string_view plugin_name)>;
// Receives the line written for requests that present a wrong invoke key.
using DiagnosticSink = std::function<void(std::string_view line)>;

// Any frame can send requests with a wrong key as fast as it likes; their line is written at most
// this often, with a count.
inline constexpr std::chrono::seconds kWrongKeyReportInterval{1};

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
             CommandHandler program_handler, DiagnosticSink diagnostics = write_to_stderr,
             ThrottledLine::Clock clock = std::chrono::steady_clock::now, CommandThreads threads = {});

  // Runs on the event loop's thread. Every request is answered, by its owner or here, except one
  // with a wrong invoke key, which is dropped. A plugin's command runs on the thread its table row
  // names.
  void dispatch(CommandRequest&& request) const;

 private:
  std::string invoke_key_;
  const AccessPolicy& access_;
  PluginLookup plugins_;
  CommandHandler program_handler_;
  CommandThreads threads_;
  DiagnosticSink diagnostics_;
  // Only the loop's thread dispatches, so the count needs no lock.
  mutable ThrottledLine wrong_key_line_;
};

}  // namespace orvanta
