#pragma once
// The `tray` group's commands, as the page script and the type declarations know them. No tray
// group is registered on this platform, so its calls are refused by name ("plugin tray not
// found"), granted or not.

#include <array>

#include "bridge/commands/command_row.h"

namespace orvanta {

struct TrayGroup;

namespace tray_table {

using Shape = AnswerShape;

inline constexpr std::array kTrayCommands = std::to_array<CommandRow<TrayGroup>>({
    {"new", "options handler", Shape::Other},
    {"get_by_id", "id", Shape::Other},
    {"remove_by_id", "id", Shape::Nothing},
    {"set_icon", "rid icon", Shape::Nothing},
    {"set_menu", "rid menu", Shape::Nothing},
    {"set_tooltip", "rid tooltip", Shape::Nothing},
    {"set_title", "rid title", Shape::Nothing},
    {"set_visible", "rid visible", Shape::Nothing},
    {"set_temp_dir_path", "rid path", Shape::Nothing},
    {"set_icon_as_template", "rid asTemplate", Shape::Nothing},
    {"set_show_menu_on_left_click", "rid onLeft", Shape::Nothing},
});

}  // namespace tray_table
}  // namespace orvanta
