#pragma once
// Everything the program needs, compiled in and built once at start-up on the context thread.

#include <optional>
#include <string>
#include <vector>

#include "bridge/permissions/permission_table.h"
#include "context/asset_store.h"
#include "context/default_window_icon.h"
#include "context/package_identity.h"
#include "context/shell_config.h"

namespace orvanta {

struct AppContext {
  ShellConfig config;
  PackageIdentity package;
  // Given to every window created without an icon of its own; the pixels stay in read-only data.
  std::optional<WindowIcon> default_window_icon = compiled_default_window_icon();
  // The embedded files; static data, so every copy of the context serves the same bytes.
  AssetStore assets = embedded_assets();
  // Resolved when the program was built; the running application puts it behind its own lock.
  PermissionTable permissions = compiled_permission_table();
};

// Builds the context from a configuration record. A constant that does not parse is an
// unrecoverable error: it throws, and start-up reports it as a failed context.
AppContext build_app_context(ShellConfig config);

}  // namespace orvanta
