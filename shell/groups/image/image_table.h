#pragma once
// The `image` group's commands. from_path reads its file where it is asked, as every image command
// is answered at once.

#include <array>

#include "bridge/commands/command_row.h"

namespace orvanta {

struct ImageGroup;
// Runs the row's command of image/image_commands.h.
void run_image_row(const ImageGroup& group, const CommandDeclaration& row, CommandRequest&& request,
                   StopToken);

namespace image_table {

using Shape = AnswerShape;
using Thread = CommandThread;

inline constexpr std::array kImageCommands = std::to_array<CommandRow<ImageGroup>>({
    {"new", "rgba width height", Shape::Number, Thread::Loop, run_image_row},
    {"from_bytes", "bytes", Shape::Number, Thread::Loop, run_image_row},
    {"from_path", "path", Shape::Number, Thread::Loop, run_image_row},
    {"rgba", "rid", Shape::Other, Thread::Loop, run_image_row},
    {"size", "rid", Shape::Size, Thread::Loop, run_image_row},
});

}  // namespace image_table
}  // namespace orvanta
