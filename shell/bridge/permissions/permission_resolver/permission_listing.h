#pragma once
// The listing of what the compiled table lets pages call, for a reviewer: every command of every
// manifest, for each window the capabilities name and each kind of origin, allowed or refused,
// with the scopes a granted command reads. Written beside the table at build time and shipped with
// the program.

#include <string>
#include <vector>

#include "bridge/permissions/permission_manifest.h"
#include "bridge/permissions/permission_table.h"

namespace orvanta {

struct ListingInputs {
  const PermissionTable& table;
  const std::vector<PermissionManifest>& manifests;
  const std::vector<Capability>& capabilities;
  // The program's own commands, which the table checks only when the program declared
  // permissions for them.
  std::vector<std::string> program_commands;
};

// Markdown text.
std::string permission_listing(const ListingInputs& inputs);

}  // namespace orvanta
