#include "opener/opener_plugin.h"

#include <memory>
#include <string>
#include <utility>

#include "bridge/page_scripts/page_scripts.h"
#include "opener/opener_requests.h"
#include "runtime/running_app.h"

namespace orvanta {
namespace {

// Shared by every call from registration to the end of the process; read-only once set up.
struct OpenerState {
  SystemHandOff system;
  RunningApp* app = nullptr;
};

}  // namespace

ShellPlugin opener_plugin(SystemHandOff system) {
  auto state = std::make_shared<OpenerState>();
  state->system = std::move(system);

  ShellPlugin plugin;
  plugin.name = kOpenerPluginName;
  plugin.setup = [state](RunningApp& app, const nlohmann::json&) -> Result<void> {
    state->app = &app;
    return {};
  };
  plugin.handler = [state](CommandRequest&& request) {
    if (!is_opener_command(request.command)) return false;
    // The hand-off waits for the system's opener; the main thread must not. When the program
    // exits, the pool stops that wait, and the answer goes nowhere.
    state->app->workers().spawn([state, request = std::move(request)](StopToken stop) {
      RunningApp& app = *state->app;
      InvokeOutcome outcome = run_opener_command(
          request.command, request.payload, [&] { return request.grant.scope<OpenerScopeEntry>(decode_opener_scope_entry); },
          state->system, std::move(stop));
      app.loop().post(
          [reply = request.reply, outcome = std::move(outcome)] { reply.answer(outcome); });
    });
    return true;
  };
  plugin.page_scripts.push_back(opener_click_script());
  return plugin;
}

}  // namespace orvanta
