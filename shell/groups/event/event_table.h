#pragma once
// The `event` group's commands. They run on the worker pool: a listener waits for its document to
// run the listening script, and an emission reaches every listening document.

#include <array>

#include "bridge/commands/command_row.h"

namespace orvanta {

struct EventGroupServices;
void event_listen(const EventGroupServices& group, const CommandDeclaration& row,
            CommandRequest&& request, StopToken);
void event_unlisten(const EventGroupServices& group, const CommandDeclaration& row,
              CommandRequest&& request, StopToken);
void event_emit(const EventGroupServices& group, const CommandDeclaration& row, CommandRequest&& request,
          StopToken);
void event_emit_to(const EventGroupServices& group, const CommandDeclaration& row,
             CommandRequest&& request, StopToken);

namespace event_table {

using Shape = AnswerShape;
using Thread = CommandThread;

inline constexpr std::array kEventCommands = std::to_array<CommandRow<EventGroupServices>>({
    {"listen", "event target handler", Shape::Number, Thread::Workers, event_listen},
    {"unlisten", "event eventId", Shape::Nothing, Thread::Workers, event_unlisten},
    {"emit", "event payload?", Shape::Nothing, Thread::Workers, event_emit},
    {"emit_to", "target event payload?", Shape::Nothing, Thread::Workers, event_emit_to},
});

}  // namespace event_table
}  // namespace orvanta
