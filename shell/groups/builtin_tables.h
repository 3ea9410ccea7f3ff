#pragma once
// Every built-in group's table without its handlers, by group name: what the global API object
// reads its argument keys and answer shapes from, and what the build checks the permission
// manifests and the type declarations against (with the link opener's table).

#include <array>
#include <span>
#include <string_view>

#include <nlohmann/json.hpp>

#include "bridge/commands/command_row.h"
#include "groups/app/app_table.h"
#include "groups/event/event_table.h"
#include "groups/image/image_table.h"
#include "groups/menu/menu_table.h"
#include "groups/path/path_table.h"
#include "groups/resources/resources_table.h"
#include "groups/tray/tray_table.h"
#include "groups/window/window_table.h"

namespace orvanta {

struct DeclaredGroup {
  std::string_view name;
  std::span<const CommandDeclaration> commands;
  // False for a group that this platform leaves unregistered on purpose: its table is there for
  // the page script and the type declarations, and its calls are refused by name.
  bool registered = true;
};

namespace builtin_tables {

inline constexpr auto kApp = declarations(app_table::kAppCommands);
inline constexpr auto kEvent = declarations(event_table::kEventCommands);
inline constexpr auto kImage = declarations(image_table::kImageCommands);
inline constexpr auto kMenu = declarations(menu_table::kMenuCommands);
inline constexpr auto kPath = declarations(path_table::kPathCommands);
inline constexpr auto kResources = declarations(resources_table::kResourcesCommands);
inline constexpr auto kTray = declarations(tray_table::kTrayCommands);
inline constexpr auto kWindow = declarations(window_table::kWindowCommands);
inline constexpr auto kWebview = declarations(window_table::kWebviewCommands);

inline constexpr std::array kGroups = {
    DeclaredGroup{"window", kWindow},
    DeclaredGroup{"webview", kWebview},
    DeclaredGroup{"app", kApp},
    DeclaredGroup{"image", kImage},
    DeclaredGroup{"resources", kResources},
    DeclaredGroup{"menu", kMenu},
    DeclaredGroup{"path", kPath},
    DeclaredGroup{"event", kEvent},
    DeclaredGroup{"tray", kTray, false},
};

}  // namespace builtin_tables

// The row of the built-in group's command; nullptr when there is none.
constexpr const CommandDeclaration* find_builtin_command(std::string_view group,
                                                         std::string_view command) {
  for (const DeclaredGroup& declared : builtin_tables::kGroups) {
    if (declared.name != group) continue;
    for (const CommandDeclaration& row : declared.commands) {
      if (row.name == command) return &row;
    }
  }
  return nullptr;
}

// {group: {command: {"answer": shape name, "arguments": [key, …]}, …}, …}, for the page script.
nlohmann::json builtin_answer_shapes();

}  // namespace orvanta
