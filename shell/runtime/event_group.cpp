#include "runtime/event_group.h"

#include <memory>

#include "bridge/events/event_arguments.h"
#include "bridge/events/event_emission.h"
#include "bridge/events/event_scripts.h"
#include "bridge/page_scripts/page_scripts.h"
#include "runtime/close_requests.h"
#include "runtime/running_app.h"

namespace orvanta {
namespace {

void listen(RunningApp& app, const CommandRequest& request) {
  auto arguments = listen_arguments(request.payload);
  if (!arguments) return (void)request.reply.reject_text(arguments.error());
  EventRegistry& registry = app.events();
  // The id is taken before anything is registered because the script carries it; a failed script
  // leaves that number unused.
  const std::uint32_t id = registry.next_event_id();
  const Document& document = request.sender.document;
  std::string script = listen_script(arguments->event, id, arguments->target, arguments->handler);
  document.evaluate(std::move(script),
                    [&app, &registry, document, id, reply = request.reply,
                     arguments = std::move(*arguments)](Result<void> ran) mutable {
                      if (!ran) return (void)reply.reject_text(ran.error());
                      // Both values are read before the target is moved into the registry below,
                      // which would leave the label unspecified.
                      const bool watches_close = holds_close(arguments.event, arguments.target);
                      const std::string label = arguments.target.label;
                      auto added = registry.add(document, arguments.event, id, std::move(arguments.target));
                      if (!added) return (void)reply.reject_text(added.error());
                      if (watches_close) {
                        // The document's listeners go with it, and with them its hold on the close.
                        document.on_closed([&app, label] { refresh_close_watch(app, label); });
                        // Follows the registration, since the refresh asks the registry and must
                        // find the new listener there.
                        refresh_close_watch(app, label);
                      }
                      // The page learns its id only after the registry accepted the listener, so
                      // it can unlisten with it at once.
                      reply.resolve(id);
                    });
}

void unlisten(RunningApp& app, const CommandRequest& request) {
  auto arguments = unlisten_arguments(request.payload);
  if (!arguments) return (void)request.reply.reject_text(arguments.error());
  request.sender.document.evaluate(unlisten_script(arguments->event, arguments->event_id));
  const bool removed = app.events().remove(request.sender.document, arguments->event, arguments->event_id);
  // The listener's target is gone with it: every window is looked at again.
  if (removed && is_close_requested(arguments->event)) {
    app.loop().post([&app] {
      for (const auto& label : app.open_windows()) refresh_close_watch(app, label);
    });
  }
  request.reply.resolve(nullptr);
}

void emit(EventRegistry& registry, const CommandRequest& request, bool with_target) {
  auto arguments = emit_arguments(request.payload, with_target);
  if (!arguments) return (void)request.reply.reject_text(arguments.error());
  // An emission without a target goes to everyone; one from emit_to goes to the target parsed from
  // its payload.
  const Emission emission = arguments->target ? Emission::to(*arguments->target) : Emission::everyone();
  emit_event(registry, arguments->event, arguments->payload, emission, [reply = request.reply](Result<void> done) {
    if (!done) return (void)reply.reject_text(done.error());
    reply.resolve(nullptr);
  });
}

}  // namespace

ShellPlugin event_group() {
  auto app = std::make_shared<RunningApp*>(nullptr);
  ShellPlugin group;
  group.name = "event";
  group.setup = [app](RunningApp& running, const nlohmann::json&) -> Result<void> {
    *app = &running;
    return {};
  };
  group.handler = [app](CommandRequest&& request) {
    const std::string& command = request.command;
    if (command != "listen" && command != "unlisten" && command != "emit" && command != "emit_to") return false;
    RunningApp& running = **app;
    running.workers().spawn([&running, request = std::move(request)](StopToken) {
      if (request.command == "listen") return listen(running, request);
      if (request.command == "unlisten") return unlisten(running, request);
      emit(running.events(), request, request.command == "emit_to");
    });
    return true;
  };
  group.page_scripts.push_back(event_group_script());
  return group;
}

}  // namespace orvanta
