#include "bridge/dispatch/dispatcher.h"

#include "bridge/bridge_names.h"
#include "bridge/dispatch/invoke_key_check.h"

namespace orvanta {

std::optional<PluginCommand> split_plugin_command(std::string_view command) {
  constexpr std::string_view kPrefix = "plugin:";
  if (!command.starts_with(kPrefix)) return std::nullopt;
  const std::string_view rest = command.substr(kPrefix.size());
  const std::size_t bar = rest.find('|');
  if (bar == std::string_view::npos) return PluginCommand{rest, {}};
  const std::string_view after = rest.substr(bar + 1);
  return PluginCommand{rest.substr(0, bar), after.substr(0, after.find('|'))};
}

Dispatcher::Dispatcher(std::string invoke_key, const AccessPolicy& access, PluginLookup plugins,
                       CommandHandler program_handler, DiagnosticSink diagnostics,
                       ThrottledLine::Clock clock, CommandThreads threads)
    : invoke_key_(std::move(invoke_key)),
      access_(access),
      plugins_(std::move(plugins)),
      program_handler_(std::move(program_handler)),
      threads_(std::move(threads)),
      diagnostics_(std::move(diagnostics)),
      wrong_key_line_("dropped a command request that presented a wrong invoke key",
                      kWrongKeyReportInterval, std::move(clock)) {}

void Dispatcher::dispatch(CommandRequest&& request) const {
  // Decided once, from the origin and from who served the sending document; owners read the
  // decision in the grant it leads to.
  const bool is_local = access_.is_local(request.origin, request.sender.document.facts().served_by_program);

  if (!same_invoke_key(request.invoke_key, invoke_key_)) {
    // The page's promise stays unsettled, but the engine's request ends: a renderer holds only so
    // many open requests. The line names neither key.
    if (auto line = wrong_key_line_.occurred(); line && diagnostics_) diagnostics_(*line);
    request.reply.refuse();
    return;
  }

  const auto plugin_command = split_plugin_command(request.command);
  // The program declares no permissions for its own commands, and the channel fetch only returns
  // data the page was already sent, so only other plugin commands meet the table.
  if (plugin_command && request.command != bridge_names::kChannelFetchCommand) {
    auto grant = access_.grant(request.command, is_local, request.window_label, request.webview_label);
    if (!grant) {
      request.reply.reject_text("Command " + request.command + " not allowed by ACL");
      return;
    }
    request.grant = std::move(*grant);
  }

  const ReplyChannel reply = request.reply;
  if (plugin_command) {
    const std::string plugin(plugin_command->plugin);
    std::string command(plugin_command->command);
    const CommandTable* table = plugins_ ? plugins_(plugin) : nullptr;
    if (!table) {
      reply.reject_text("plugin " + plugin + " not found");
      return;
    }
    request.command = command;
    if (!run_command(*table, std::move(request), threads_)) {
      reply.reject_text("Command " + command + " not found");
    }
    return;
  }

  std::string command = request.command;
  if (!program_handler_ || !program_handler_(std::move(request))) {
    reply.reject_text("Command " + command + " not found");
  }
}

}  // namespace orvanta
