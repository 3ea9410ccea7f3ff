#include "groups/event/event_group.h"

#include <memory>

#include "bridge/events/event_arguments.h"
#include "bridge/events/event_emission.h"
#include "bridge/events/event_scripts.h"
#include "bridge/page_scripts/page_scripts.h"
#include "groups/event/event_table.h"

namespace orvanta {
namespace {

void emit_with(EventRegistry& registry, const CommandRequest& request, bool with_target) {
  auto arguments = emit_arguments(request.payload, with_target);
  if (!arguments) return (void)request.reply.reject_text(arguments.error());
  const Emission emission = arguments->target ? Emission::to(*arguments->target) : Emission::everyone();
  emit_event(registry, arguments->event, arguments->payload, emission, [reply = request.reply](Result<void> done) {
    if (!done) return (void)reply.reject_text(done.error());
    reply.resolve(nullptr);
  });
}

}  // namespace

void event_listen(const EventGroupServices& services, const CommandDeclaration&, CommandRequest&& request, StopToken) {
  auto arguments = listen_arguments(request.payload);
  if (!arguments) return (void)request.reply.reject_text(arguments.error());
  EventRegistry& registry = services.events;
  const std::uint32_t id = registry.next_event_id();
  const Document& document = request.sender.document;
  std::string script = listen_script(arguments->event, id, arguments->target, arguments->handler);
  document.evaluate(std::move(script),
                    [watch = services.close_watch, &registry, document, id, reply = request.reply,
                     arguments = std::move(*arguments)](Result<void> ran) mutable {
                      if (!ran) return (void)reply.reject_text(ran.error());
                      const bool watches_close = holds_close(arguments.event, arguments.target);
                      const std::string label = arguments.target.label;
                      auto added = registry.add(document, arguments.event, id, std::move(arguments.target));
                      if (!added) return (void)reply.reject_text(added.error());
                      if (watches_close) {
                        // The document's listeners go with it, and with them its hold on the close.
                        document.on_closed([watch, label] { refresh_close_watch(watch, label); });
                        refresh_close_watch(watch, label);
                      }
                      reply.resolve(id);
                    });
}

void event_unlisten(const EventGroupServices& services, const CommandDeclaration&, CommandRequest&& request,
              StopToken) {
  auto arguments = unlisten_arguments(request.payload);
  if (!arguments) return (void)request.reply.reject_text(arguments.error());
  request.sender.document.evaluate(unlisten_script(arguments->event, arguments->event_id));
  const bool removed =
      services.events.remove(request.sender.document, arguments->event, arguments->event_id);
  // The listener's target is gone with it: every window is looked at again.
  if (removed && is_close_requested(arguments->event)) {
    services.close_watch.loop.post([services] {
      for (const auto& label : services.windows.labels())
        refresh_close_watch(services.close_watch, label);
    });
  }
  request.reply.resolve(nullptr);
}

void event_emit(const EventGroupServices& services, const CommandDeclaration&, CommandRequest&& request, StopToken) {
  emit_with(services.events, request, false);
}

void event_emit_to(const EventGroupServices& services, const CommandDeclaration&, CommandRequest&& request, StopToken) {
  emit_with(services.events, request, true);
}

ShellPlugin event_group(EventGroupServices services) {
  ShellPlugin group;
  group.name = "event";
  // The services outlive the pool whose tasks use them.
  group.commands =
      CommandTable::bind(event_table::kEventCommands, std::make_shared<const EventGroupServices>(services));
  group.page_scripts.push_back(event_group_script());
  return group;
}

}  // namespace orvanta
