#include "bridge/page_scripts/page_scripts.h"

#include <nlohmann/json.hpp>

#include "bridge/bridge_names.h"
#include "bridge/local_hosts.h"
#include "bridge/page_scripts/page_script_sources.h"
#include "bridge/page_scripts/script_template.h"
#include "context/folder_kind.h"

namespace orvanta {
namespace {

namespace sources = page_script_sources;

// The names every script may use; page and native side read them from the same header.
ScriptValues with_names(ScriptValues values) {
  namespace names = bridge_names;
  const std::pair<std::string_view, std::string_view> fixed[] = {
      {"internals_object", names::kInternalsObject},
      {"global_api_object", names::kGlobalApiObject},
      {"marker_property", names::kMarkerProperty},
      {"callback_header", names::kCallbackHeader},
      {"error_header", names::kErrorHeader},
      {"invoke_key_header", names::kInvokeKeyHeader},
      {"document_header", names::kDocumentHeader},
      {"outcome_header", names::kOutcomeHeader},
      {"invoke_key_field", names::kInvokeKeyField},
      {"to_ipc_hook", names::kToIpcHook},
      {"channel_argument_prefix", names::kChannelArgumentPrefix},
      {"drag_region_attribute", names::kDragRegionAttribute},
      {"event_group_internals", kEventGroupInternals},
      {"event_prefix", names::kEventPrefix},
      // What addresses of a custom scheme are built from: "<protocol>.localhost" where the engine
      // takes such a scheme as http or https, "<protocol>://localhost" where it serves it itself.
      {"scheme_host_suffix", local_hosts::kSchemeHostSuffix},
      {"localhost", local_hosts::kLocalhost},
  };
  for (const auto& [slot, name] : fixed)
    values.emplace_back(slot, script_literal(std::string(name)));
  return values;
}

std::string fill(std::string_view script, ScriptValues values = {}) {
  return fill_script(script, with_names(std::move(values)));
}

std::string build_invoke_script(std::string_view invoke_key, std::string_view base,
                                std::string_view document_token = {}) {
  // The token's expression is the engine's own script text, never a page's: placed as it is.
  const std::string token = document_token.empty() ? "null" : "(" + std::string(document_token) + ")";
  return fill(sources::invoke, {{"invoke_key", script_literal(std::string(invoke_key))},
                                {"request_channel_base", script_literal(std::string(base))},
                                {"document_token", token}});
}

std::string init_script(const PageScriptInputs& inputs) {
  std::string body;
  if (inputs.freeze_prototype) body += "Object.freeze(Object.prototype);\n";
  body += fill(sources::pattern,
               {{"pattern_record", nlohmann::json{{"pattern", inputs.pattern}}.dump(
                                       -1, ' ', false, nlohmann::json::error_handler_t::replace)}});
  body += fill(sources::ipc);
  body += fill(sources::core,
               {{"os_name", script_literal(inputs.os_name)},
                {"protocol_scheme",
                 script_literal(std::string(inputs.use_https_scheme ? "https" : "http"))}});
  body += fill(sources::event);
  return "(function () {\n" + body + "})();\n";
}

// The path namespace builds BaseDirectory and its folder functions from the kinds' page-side
// names, in kind order, so that both sides number the folders from the one table.
std::string folder_kind_names() {
  nlohmann::json names = nlohmann::json::array();
  for (int kind = kFirstFolderKind; kind <= kLastFolderKind; ++kind) {
    names.push_back(*folder_kind_name(kind));
  }
  return names.dump();
}

}  // namespace

InvokeScript::InvokeScript(std::string_view invoke_key, std::string_view document_token)
    : over_http_(build_invoke_script(invoke_key, "http://" + std::string(local_hosts::kRequestChannel) + "/")),
      over_https_(build_invoke_script(invoke_key, "https://" + std::string(local_hosts::kRequestChannel) + "/")),
      over_custom_scheme_(build_invoke_script(
          invoke_key, local_hosts::custom_scheme_address(local_hosts::kRequestChannelScheme), document_token)) {}

std::vector<std::string> assemble_page_scripts(const InvokeScript& invoke_script,
                                               const PageScriptInputs& inputs) {
  std::vector<std::string> scripts;
  // The port is script text of the engine's own, never a page's: it is placed as it is.
  scripts.push_back(fill(sources::message_channel, {{"message_port", "(" + inputs.message_port + ")"}}));
  scripts.push_back(fill(sources::bootstrap));
  scripts.push_back(invoke_script.text(inputs.use_https_scheme, inputs.custom_schemes));
  scripts.push_back(
      fill(sources::metadata, {{"window_label", script_literal(inputs.window_label)},
                               {"webview_label", script_literal(inputs.webview_label)}}));
  scripts.push_back(init_script(inputs));
  for (const auto& plugin : inputs.plugin_scripts) {
    scripts.push_back("(function () { " + plugin.text + " })();");
  }
  if (inputs.with_global_api) {
    scripts.insert(scripts.end(), inputs.global_api_scripts.begin(),
                   inputs.global_api_scripts.end());
  }
  scripts.insert(scripts.end(), inputs.webview_scripts.begin(), inputs.webview_scripts.end());
  return scripts;
}

std::string path_group_script(std::string_view separator, std::string_view delimiter) {
  return fill(sources::path_group, {{"path_separator", script_literal(std::string(separator))},
                                    {"path_delimiter", script_literal(std::string(delimiter))}});
}

std::string event_group_script() {
  return fill(sources::event_group);
}

std::string drag_region_script(std::string_view os_name) {
  return fill(sources::drag_region, {{"os_name", script_literal(std::string(os_name))}});
}

// The parts share one function's scope, so each namespace may use those before it; the object is
// kept in a global variable and assigned to `window` under its name.
std::string global_api_script(const nlohmann::json& answer_shapes) {
  const ScriptValues values = {{"folder_kinds", folder_kind_names()},
                               {"window_answer_shapes", answer_shapes.dump()}};
  std::string script = "var __ORVANTA_GLOBAL_API__ = (function () {\n'use strict';\n";
  for (const std::string_view part :
       {sources::api_core, sources::api_image, sources::api_app, sources::api_path, sources::api_event,
        sources::api_dpi, sources::api_window, sources::api_webview, sources::api_menu,
        sources::api_tray, sources::api_mocks, sources::api_object}) {
    script += fill(part, values);
  }
  script += "})();\nwindow[" + script_literal(std::string(bridge_names::kGlobalApiObject)) +
            "] = __ORVANTA_GLOBAL_API__;\n";
  return script;
}

// The script has no slots: it is placed exactly as written, and the tests hold it to the bridge's
// names.
std::string opener_click_script() {
  return std::string(sources::opener_click);
}

std::string opener_global_api_script() {
  return fill(sources::opener_global_api);
}

std::vector<std::string> global_page_scripts(const nlohmann::json& answer_shapes) {
  return {global_api_script(answer_shapes), opener_global_api_script()};
}

}  // namespace orvanta
