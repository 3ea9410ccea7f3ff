#include "runtime/document_scripts.h"

#include "platform/os_name.h"

namespace orvanta {

std::vector<std::string> document_scripts(const WindowDefinition& definition,
                                          const AppContext& context, const PluginRegistry& plugins,
                                          const InvokeScript& invoke_script,
                                          const std::vector<std::string>& global_scripts,
                                          const platform::PageAddressing& addressing) {
  PageScriptInputs scripts;
  scripts.window_label = definition.label;
  scripts.webview_label = definition.label;
  scripts.os_name = platform::kOsName;
  scripts.use_https_scheme = definition.use_https_scheme;
  scripts.custom_schemes = addressing.custom_schemes;
  scripts.message_port = addressing.message_port;
  scripts.freeze_prototype = context.config.app.security.freeze_prototype;
  scripts.with_global_api = context.config.app.with_global_api;
  for (const auto& plugin : plugins.plugins()) {
    for (const auto& script : plugin.page_scripts)
      scripts.plugin_scripts.push_back({plugin.name, script});
  }
  scripts.global_api_scripts = global_scripts;
  return assemble_page_scripts(invoke_script, scripts);
}

}  // namespace orvanta
