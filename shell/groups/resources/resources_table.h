/*
 * Ties the name `close` and its `rid` argument to close_resource; the declarations are enough for
 * the row, so the group struct can stay private to its source file.
 */
#pragma once
// The `resources` group's one command.

#include <array>

#include "bridge/commands/command_row.h"

namespace orvanta {

struct ResourcesGroup;
void close_resource(const ResourcesGroup& group, const CommandDeclaration& row,
                    CommandRequest&& request, StopToken);

namespace resources_table {

inline constexpr std::array kResourcesCommands = std::to_array<CommandRow<ResourcesGroup>>({
    {"close", "rid", AnswerShape::Nothing, CommandThread::Loop, close_resource},
});

}  // namespace resources_table
}  // namespace orvanta
