#pragma once
// The scripts that every document of a window's web view runs before its own: the bridge's, each
// plugin's in the registry's order, then the global API's.

#include <string>
#include <vector>

#include "bridge/page_scripts/page_scripts.h"
#include "context/app_context.h"
#include "context/window_definition.h"
#include "platform/platform.h"
#include "runtime/plugin_registry.h"

namespace orvanta {

std::vector<std::string> document_scripts(const WindowDefinition& definition,
                                          const AppContext& context, const PluginRegistry& plugins,
                                          const InvokeScript& invoke_script,
                                          const std::vector<std::string>& global_scripts,
                                          const platform::PageAddressing& addressing = {});

}  // namespace orvanta
