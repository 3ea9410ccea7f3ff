#pragma once
// The `menu` group's commands: the menu model's over the calling window's resource table
// (menu/menu_commands.h), and the showing commands that a platform which shows menus carries out.
// A popup runs the system's menu loop until it closes, so showing starts in a turn of the loop of
// its own, never inside the engine's delivery of the request.

#include <array>

#include "bridge/commands/command_row.h"

namespace orvanta {

struct MenuGroup;
void run_menu_model(const MenuGroup& group, const CommandDeclaration& row, CommandRequest&& request,
                    StopToken);
void show_menu(const MenuGroup& group, const CommandDeclaration& row, CommandRequest&& request,
               StopToken);

namespace menu_table {

using Shape = AnswerShape;
using Thread = CommandThread;

inline constexpr std::array kMenuCommands = std::to_array<CommandRow<MenuGroup>>({
    {"new", "kind options", Shape::Other, Thread::Loop, run_menu_model},
    {"create_default", "", Shape::Other, Thread::Loop, run_menu_model},
    {"append", "rid kind items", Shape::Nothing, Thread::Loop, run_menu_model},
    {"prepend", "rid kind items", Shape::Nothing, Thread::Loop, run_menu_model},
    {"insert", "rid kind items position", Shape::Nothing, Thread::Loop, run_menu_model},
    {"remove", "rid kind item", Shape::Nothing, Thread::Loop, run_menu_model},
    {"remove_at", "rid kind position", Shape::Other, Thread::Loop, run_menu_model},
    {"items", "rid kind", Shape::Other, Thread::Loop, run_menu_model},
    {"get", "rid kind id", Shape::Other, Thread::Loop, run_menu_model},
    {"popup", "rid kind window at", Shape::Nothing, Thread::LoopTurn, show_menu},
    {"set_as_app_menu", "rid kind", Shape::Other, Thread::Loop, nullptr,
     "set_as_app_menu is not supported on this platform"},
    {"set_as_help_menu_for_nsapp", "rid kind", Shape::Other, Thread::Loop, nullptr,
     "set_as_help_menu_for_nsapp is not supported on this platform"},
    {"set_as_windows_menu_for_nsapp", "rid kind", Shape::Other, Thread::Loop, nullptr,
     "set_as_windows_menu_for_nsapp is not supported on this platform"},
    {"set_as_window_menu", "rid kind window", Shape::Other, Thread::LoopTurn, show_menu},
    {"text", "rid kind", Shape::Text, Thread::Loop, run_menu_model},
    {"set_text", "rid kind text", Shape::Nothing, Thread::Loop, run_menu_model},
    {"is_enabled", "rid kind", Shape::Flag, Thread::Loop, run_menu_model},
    {"set_enabled", "rid kind enabled", Shape::Nothing, Thread::Loop, run_menu_model},
    {"is_checked", "rid kind", Shape::Flag, Thread::Loop, run_menu_model},
    {"set_checked", "rid kind checked", Shape::Nothing, Thread::Loop, run_menu_model},
    {"set_accelerator", "rid kind accelerator", Shape::Nothing, Thread::Loop, run_menu_model},
    {"set_icon", "rid kind icon", Shape::Nothing, Thread::Loop, run_menu_model},
});

}  // namespace menu_table
}  // namespace orvanta
