#pragma once
// The `app` group's commands. The others that pages may name have no handler here yet, and none is
// granted to any page.

#include <array>

#include "bridge/commands/command_row.h"

namespace orvanta {

struct AppGroup;
void app_identifier(const AppGroup& group, const CommandDeclaration& row, CommandRequest&& request,
                    StopToken);
void app_name(const AppGroup& group, const CommandDeclaration& row, CommandRequest&& request,
              StopToken);
void app_version(const AppGroup& group, const CommandDeclaration& row, CommandRequest&& request,
                 StopToken);
void shell_version(const AppGroup& group, const CommandDeclaration& row, CommandRequest&& request,
                   StopToken);
void bundle_type(const AppGroup& group, const CommandDeclaration& row, CommandRequest&& request,
                 StopToken);
// Adds the default window icon to the window's table as an image and answers its id; null when
// the context has no default icon.
void default_window_icon(const AppGroup& group, const CommandDeclaration& row,
                         CommandRequest&& request, StopToken);

namespace app_table {

using Shape = AnswerShape;
using Thread = CommandThread;

inline constexpr std::array kAppCommands = std::to_array<CommandRow<AppGroup>>({
    {"identifier", "", Shape::Text, Thread::Loop, app_identifier},
    {"name", "", Shape::Text, Thread::Loop, app_name},
    {"version", "", Shape::Text, Thread::Loop, app_version},
    {"shell_version", "", Shape::Text, Thread::Loop, shell_version},
    {"bundle_type", "", Shape::Other, Thread::Loop, bundle_type},
    {"default_window_icon", "", Shape::Other, Thread::Loop, default_window_icon},
    {"fetch_data_store_identifiers", "", Shape::Other, Thread::Loop},
    {"app_hide", "", Shape::Nothing, Thread::Loop},
    {"app_show", "", Shape::Nothing, Thread::Loop},
    {"remove_data_store", "uuid", Shape::Nothing, Thread::Loop},
    {"set_app_theme", "theme", Shape::Nothing, Thread::Loop},
    {"set_dock_visibility", "visible", Shape::Nothing, Thread::Loop},
});

}  // namespace app_table
}  // namespace orvanta
