#pragma once
// Resolves capabilities against the permission manifests into the permission table. This runs when
// the program is built; every error names what is wrong so that the build can stop with it.

#include <vector>

#include "bridge/permissions/permission_manifest.h"
#include "bridge/permissions/permission_table.h"
#include "support/result.h"

namespace orvanta {

// Each capability gives every command that its permissions (sets expanded) allow or deny one local
// entry with the capability's label patterns. Scopes of permissions with commands become one
// command scope per capability and command; scopes of permissions without commands join their
// plugin's global scope. Unknown permissions or sets, duplicate manifests, capabilities or
// references, and cycles among sets are errors.
Result<PermissionTable> resolve_capabilities(const std::vector<Capability>& capabilities,
                                             const std::vector<PermissionManifest>& manifests);

}  // namespace orvanta
