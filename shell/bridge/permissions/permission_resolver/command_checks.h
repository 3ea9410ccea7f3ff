#pragma once
// Writes the build's check of the command tables as a C++ source of static assertions over them
// (src/lib/declared_commands.h): every command a permission manifest lists has a row; every granted
// command has a handler, a refusal for this platform, or belongs to a group left unregistered on
// purpose; every row is in a manifest; and the type declarations' CommandMap names exactly the
// rows, with their argument keys and answer shapes. A mismatch fails the build with a message that
// names the command.

#include <string>
#include <vector>

#include "bridge/permissions/permission_manifest.h"
#include "bridge/permissions/permission_resolver/command_map.h"
#include "bridge/permissions/permission_table.h"

namespace orvanta {

struct CommandCheckInputs {
  const std::vector<PermissionManifest>& manifests;
  const PermissionTable& table;
  const std::vector<DeclaredCommandType>& declared_types;
};

std::string command_checks_source(const CommandCheckInputs& inputs);

}  // namespace orvanta
