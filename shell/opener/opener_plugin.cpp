/*
 * Joins the opener's command table, its system callbacks and its click script into one plugin.
 * Setup puts the callbacks and the shell's services into a shared state bound to the table; each
 * row then runs its request to an outcome on the calling thread and posts the answer to the event
 * loop.
 */
#include "opener/opener_plugin.h"

#include <memory>
#include <string>
#include <utility>

#include "bridge/page_scripts/page_scripts.h"
#include "opener/opener_requests.h"
#include "opener/opener_table.h"

namespace orvanta {

// Shared by every call from setup to the end of the process; read-only.
struct OpenerState {
  SystemHandOff system;
  PluginServices services;
};

void run_opener_row(const OpenerState& state, const CommandDeclaration&, CommandRequest&& request, StopToken stop) {
  // The scope is decoded only if the command asks for it. The lambda borrows `request`, which
  // outlives this call.
  InvokeOutcome outcome = run_opener_command(
      request.command, request.payload,
      [&] { return request.grant.scope<OpenerScopeEntry>(decode_opener_scope_entry); }, state.system,
      std::move(stop));
  // Once the program exits, the answer goes nowhere.
  state.services.loop.post([reply = request.reply, outcome = std::move(outcome)] { reply.answer(outcome); });
}

ShellPlugin opener_plugin(SystemHandOff system) {
  ShellPlugin plugin;
  plugin.name = kOpenerPluginName;
  plugin.setup = [system = std::move(system)](const PluginServices& services,
                                              const nlohmann::json&) -> Result<CommandTable> {
    // The closure is const, so `system` is copied into the state and the closure keeps its own.
    return CommandTable::bind(opener_table::kOpenerCommands,
                              std::make_shared<const OpenerState>(OpenerState{system, services}));
  };
  plugin.page_scripts.push_back(opener_click_script());
  return plugin;
}

}  // namespace orvanta
