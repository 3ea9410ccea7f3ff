/*
 * Routes one request: a bare handler takes it outright, otherwise the row found by name leads to a
 * refusal, an immediate run, or a task for the loop or the pool.
 */
#include "bridge/dispatch/command_threads.h"

#include <cassert>
#include <memory>

namespace orvanta {

bool run_command(const CommandTable& table, CommandRequest&& request,
                 const CommandThreads& threads) {
  if (table.handler()) return table.handler()(std::move(request));
  const CommandTable::Entry* entry = table.find(request.command);
  // Nothing has been moved out of the request yet, so the caller can still answer it.
  if (!entry) return false;
  const CommandDeclaration& row = entry->declaration;
  if (!entry->run) {
    request.reply.reject_text(row.unavailable.empty() ? "Command " + request.command + " not found"
                                                      : std::string(row.unavailable));
    return true;
  }
  // The entry lives as long as its table, which outlives every task the program runs.
  switch (row.thread) {
    case CommandThread::Loop:
      entry->run(entry->declaration, std::move(request), StopToken());
      break;
    case CommandThread::LoopTurn:
      assert(threads.loop_turn);
      // The task owns the request, because this call returns before a later turn runs it. It moves
      // the request out, so it can run only once.
      threads.loop_turn([entry, request = std::move(request)]() mutable {
        entry->run(entry->declaration, std::move(request), StopToken());
      });
      break;
    case CommandThread::Workers:
      assert(threads.workers);
      threads.workers([entry, request = std::move(request)](StopToken stop) mutable {
        entry->run(entry->declaration, std::move(request), std::move(stop));
      });
      break;
  }
  return true;
}

}  // namespace orvanta
