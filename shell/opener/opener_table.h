#pragma once
// The link opener's commands. The hand-off waits for the system's opener, which the loop's thread
// must not, so they run on the worker pool; when the program exits, the pool stops that wait.

#include <array>

#include "bridge/commands/command_row.h"

namespace orvanta {

struct OpenerState;
// Runs the row's command of opener_requests.h and answers through the event loop.
void run_opener_row(const OpenerState& state, const CommandDeclaration& row,
                    CommandRequest&& request, StopToken stop);

namespace opener_table {

inline constexpr std::array kOpenerCommands = std::to_array<CommandRow<OpenerState>>({
    {"open_url", "url with?", AnswerShape::Nothing, CommandThread::Workers, run_opener_row},
    {"open_path", "path with?", AnswerShape::Nothing, CommandThread::Workers, run_opener_row},
    {"reveal_item_in_dir", "paths", AnswerShape::Nothing, CommandThread::Workers, run_opener_row},
});

}  // namespace opener_table
}  // namespace orvanta
