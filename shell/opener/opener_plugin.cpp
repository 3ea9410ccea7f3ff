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

// The scope of this request's own grant: the dispatcher found it granted, and the table does not
// change, so resolving it again here gives the same entries.
Result<OpenerScope> request_scope(const PermissionState& permissions,
                                  const CommandRequest& request) {
  const auto grant = permissions.resolve_access(
      std::string("plugin:") + kOpenerPluginName + "|" + request.command, request.window_label,
      request.webview_label,
      ClassifiedOrigin{request.from_local_content ? OriginKind::Local : OriginKind::Remote,
                       request.origin});
  return permissions.scope<OpenerScopeEntry>(grant, kOpenerPluginName, decode_opener_scope_entry);
}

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
            [&] { return request_scope(state->services.permissions, request); }, state->system,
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
