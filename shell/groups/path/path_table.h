#pragma once
// The `path` group's commands: lexical work on texts and the system's folders, answered at once.

#include <array>

#include "bridge/commands/command_row.h"

namespace orvanta {

struct PathGroup;
// Runs the row's command of path/path_commands.h.
void run_path_row(const PathGroup& group, const CommandDeclaration& row, CommandRequest&& request,
                  StopToken);

namespace path_table {

using Shape = AnswerShape;
using Thread = CommandThread;

inline constexpr std::array kPathCommands = std::to_array<CommandRow<PathGroup>>({
    {"resolve_directory", "directory path?", Shape::Text, Thread::Loop, run_path_row},
    {"dirname", "path", Shape::Text, Thread::Loop, run_path_row},
    {"extname", "path", Shape::Text, Thread::Loop, run_path_row},
    {"is_absolute", "path", Shape::Flag, Thread::Loop, run_path_row},
    {"normalize", "path", Shape::Text, Thread::Loop, run_path_row},
    {"basename", "path ext?", Shape::Text, Thread::Loop, run_path_row},
    {"join", "paths", Shape::Text, Thread::Loop, run_path_row},
    {"resolve", "paths", Shape::Text, Thread::Loop, run_path_row},
});

}  // namespace path_table
}  // namespace orvanta
