#pragma once
// Where the dispatcher runs a command: on the thread its table row names. Requests arrive on the
// loop's thread, so a Loop command runs at once; the others are handed over.

#include <functional>

#include "bridge/commands/command_table.h"

namespace orvanta {

struct CommandThreads {
  // Queues a task for a later turn of the loop.
  std::function<void(std::function<void()>)> loop_turn;
  // Hands a task to the worker pool, which stops its waits when the program exits.
  std::function<void(std::function<void(StopToken)>)> workers;
};

// Runs the command on the thread its row names, or answers the row's refusal where it has no
// handler. False when the table has no such command, which is then the caller's to answer.
bool run_command(const CommandTable& table, CommandRequest&& request,
                 const CommandThreads& threads);

}  // namespace orvanta
