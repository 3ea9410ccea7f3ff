#pragma once
// A row of a command group's table: the one place a command is declared. Its name, the argument
// keys it reads, the shape of its answer, the thread the dispatcher runs it on, and its handler, or
// the refusal a page receives where this platform has none. The page script reads the keys and
// shapes, the build checks the permission manifests and the type declarations against them, and
// the dispatcher runs the handler where the row says.

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "bridge/commands/answer_shape.h"
#include "bridge/requests/command_request.h"
#include "support/stop_request.h"

namespace orvanta {

enum class CommandThread {
  // The loop's thread, while the engine delivers the request.
  Loop,
  // The loop's thread, in a turn of its own: for a command that runs a system loop of its own
  // (a popup menu), which must not start inside the engine's delivery of the request.
  LoopTurn,
  // The worker pool, for work that waits or reads files; the handler answers from there.
  Workers,
};

// A row without its handler: what the page script, the build's checks and the dispatcher read.
struct CommandDeclaration {
  std::string_view name;
  // The argument keys, separated by spaces; a key ending in "?" may be left out.
  std::string_view arguments;
  AnswerShape answer = AnswerShape::Nothing;
  CommandThread thread = CommandThread::Loop;
  bool handled = false;
  // Where there is no handler: the page's refusal ("Command <name> not found" when empty).
  std::string_view unavailable;
};

// Handlers take what their group was built over, their own row (for its answer shape), the request,
// and the pool's stop request (one that never stops away from the pool).
template <class Group>
using CommandRun = void (*)(const Group& group, const CommandDeclaration& row,
                            CommandRequest&& request, StopToken stop);

// A row with a handler, or one without (nullptr, with the page's refusal or none). Whether it has
// one is kept apart from the pointer, because some compilers will not compare a function's address
// with null while they evaluate a constant (g++ under its sanitizers).
template <class Group>
struct CommandRow {
  constexpr CommandRow(std::string_view name_, std::string_view arguments_, AnswerShape answer_,
                       CommandThread thread_, CommandRun<Group> run_)
      : name(name_),
        arguments(arguments_),
        answer(answer_),
        thread(thread_),
        run(run_),
        handled(true) {}
  constexpr CommandRow(std::string_view name_, std::string_view arguments_, AnswerShape answer_,
                       CommandThread thread_ = CommandThread::Loop, std::nullptr_t = nullptr,
                       std::string_view unavailable_ = {})
      : name(name_),
        arguments(arguments_),
        answer(answer_),
        thread(thread_),
        unavailable(unavailable_) {}

  std::string_view name;
  std::string_view arguments;
  AnswerShape answer = AnswerShape::Nothing;
  CommandThread thread = CommandThread::Loop;
  CommandRun<Group> run = nullptr;
  bool handled = false;
  std::string_view unavailable;
};

template <class Group, std::size_t N>
constexpr std::array<CommandDeclaration, N> declarations(
    const std::array<CommandRow<Group>, N>& rows) {
  std::array<CommandDeclaration, N> declared{};
  for (std::size_t i = 0; i < N; ++i) {
    const CommandRow<Group>& row = rows[i];
    declared[i] = {row.name, row.arguments, row.answer, row.thread, row.handled, row.unavailable};
  }
  return declared;
}

// The argument keys of a command, "?" kept.
std::vector<std::string> argument_keys(const CommandDeclaration& command);

}  // namespace orvanta
