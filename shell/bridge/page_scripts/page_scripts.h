#pragma once
// The scripts that every document of a web view runs before its own: the bridge's page side, the
// built-in groups' page scripts and the global API object. This file only prepares their text.

#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace orvanta {

// The window property that holds the event group's page-side internals (`unregisterListener`).
inline constexpr const char* kEventGroupInternals = "__ORVANTA_EVENT_PLUGIN_INTERNALS__";

// The invoke script holds the invoke key, so it is built once per process and shared by every web
// view. Its request-channel address depends on the engine (a custom scheme or an intercepted host)
// and on a web view's HTTPS-scheme setting, hence three texts.
class InvokeScript {
 public:
  // document_token: the engine's script expression for a document's token, sent with the requests
  // of the custom-scheme form (platform::PageAddressing); empty for none.
  explicit InvokeScript(std::string_view invoke_key, std::string_view document_token = {});
  const std::string& text(bool use_https_scheme, bool custom_scheme = false) const {
    if (custom_scheme) return over_custom_scheme_;
    return use_https_scheme ? over_https_ : over_http_;
  }

 private:
  std::string over_http_;
  std::string over_https_;
  std::string over_custom_scheme_;
};

struct PluginScript {
  std::string plugin;
  std::string text;  // a function body; it is wrapped when placed
};

// What differs between web views, and what the configuration decides.
struct PageScriptInputs {
  std::string window_label;
  std::string webview_label;
  // "windows", "linux", "macos", ...: file URLs and the drag region's maximise gesture follow it.
  std::string os_name;
  bool use_https_scheme = false;
  // Whether the engine addresses routes as custom schemes ("ipc://localhost/").
  bool custom_schemes = false;
  // The script expression for the engine's message port (platform::PageAddressing).
  std::string message_port = "window.chrome && window.chrome.webview";
  bool freeze_prototype = false;
  std::string pattern = "brownfield";
  bool with_global_api = true;
  std::vector<PluginScript> plugin_scripts;     // in plugin registry order
  std::vector<std::string> global_api_scripts;  // the global API object, then additions to it
  std::vector<std::string> webview_scripts;     // the web view's own, from its definition
};

// The full list for one web view, in the order the documents run them; the message channel first.
std::vector<std::string> assemble_page_scripts(const InvokeScript& invoke_script,
                                               const PageScriptInputs& inputs);

// Page scripts of the built-in groups (function bodies, as PluginScript holds them).
std::string path_group_script(std::string_view separator, std::string_view delimiter);
std::string event_group_script();
std::string drag_region_script(std::string_view os_name);

// The global API object, whose wrappers read answers by the built-in groups' answer shapes
// ({group: {command: {"answer", "arguments"}}}, drawn from their tables); the first of the global API
// scripts.
std::string global_api_script(const nlohmann::json& answer_shapes);

// The link opener's page script (a function body, as PluginScript holds it): it turns clicks on
// links to other sites that would open a new window into calls of its open_url command.
std::string opener_click_script();
// The link opener's read-only `opener` member of the global API object; runs after the object.
std::string opener_global_api_script();

// The global API scripts in the order pages run them: the object, then the opener's member.
std::vector<std::string> global_page_scripts(const nlohmann::json& answer_shapes);

}  // namespace orvanta
