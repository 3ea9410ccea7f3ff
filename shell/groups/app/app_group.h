#pragma once
// The `app` group: the application's information queries and its default window icon
// (app_table.h).

#include <string>

#include "context/app_context.h"
#include "resources/resource_table.h"
#include "runtime/shell_plugin.h"

namespace orvanta {

// The window shell's own version, answered by the application group's shell-version query.
inline constexpr const char* kShellVersion = "0.1.0";

// What the handlers use; the context and the table outlive every request.
struct AppGroup {
  const AppContext& context;
  ResourceTable& resources;
};

ShellPlugin app_group(const AppContext& context, ResourceTable& resources);

}  // namespace orvanta
