#include "opener/opener_plugin.h"

#include <memory>
#include <string>
#include <utility>

#include "bridge/page_scripts/page_scripts.h"
#include "opener/opener_requests.h"

namespace orvanta {
namespace {

// Shared by every call from setup to the end of the process; read-only.
struct OpenerState {
  SystemHandOff system;
  PluginServices services;
};

}  // namespace

ShellPlugin opener_plugin(SystemHandOff system) {
  ShellPlugin plugin;
  plugin.name = kOpenerPluginName;
  plugin.setup = [system = std::move(system)](const PluginServices& services,
                                              const nlohmann::json&) -> Result<CommandHandler> {
    auto state = std::make_shared<const OpenerState>(OpenerState{system, services});
    return CommandHandler([state](CommandRequest&& request) {
      if (!is_opener_command(request.command)) return false;
      // The hand-off waits for the system's opener; the main thread must not. When the program
      // exits, the pool stops that wait, and the answer goes nowhere.
      state->services.workers.spawn([state, request = std::move(request)](StopToken stop) {
        InvokeOutcome outcome = run_opener_command(
            request.command, request.payload,
            [&] { return request.grant.scope<OpenerScopeEntry>(decode_opener_scope_entry); }, state->system,
            std::move(stop));
        state->services.loop.post(
            [reply = request.reply, outcome = std::move(outcome)] { reply.answer(outcome); });
      });
      return true;
    });
  };
  plugin.page_scripts.push_back(opener_click_script());
  return plugin;
}

}  // namespace orvanta
