// The end-to-end test program: the real start-up path with only the configuration replaced. The
// test hands the configuration over in ORVANTA_HARNESS_CONFIG as JSON:
//   {"remoteOrigin": "http://127.0.0.1:PORT",   the stand-in for the remote application
//    "remoteAddress": "...",                     optional: replaces origin + route as a whole
//    "windows": [ {window definition}, ... ],    optional: replaces the window list
//    "screenshots": "/folder",                   optional: a PNG of each page after each load
//    "testScripts": ["..."],                     optional: run in every document after the shell's
//    "browserArguments": ["..."],                optional: added to the browser's arguments
//    "testInput": true,                          optional: pages may type or resize their window through
//                                                window.__orvantaHarnessInput(JSON text)
//    "acceptTlsErrors": true,                    optional (WebKitGTK): self-signed certificates pass
//    "headed": true}                             optional: windows on the display named by DISPLAY
// and the engine runs headless unless headed. Pages may also call the harness's own commands
// (harness_commands.h).

#include <cstdlib>

#include "context/shell_config.h"
#include "context/window_definition_json.h"
#include "harness_commands.h"
#include "harness_hooks.h"
#include "lib/build_variant.h"
#include "support/fatal_error.h"

namespace orvanta {

namespace {

nlohmann::json harness_settings() {
  const char* text = std::getenv("ORVANTA_HARNESS_CONFIG");
  auto settings = nlohmann::json::parse(text ? text : "{}", nullptr, false);
  if (!settings.is_object()) throw FatalError("ORVANTA_HARNESS_CONFIG is not a JSON object");
  return settings;
}

}  // namespace

ShellConfig make_shell_config() {
  const auto settings = harness_settings();
  ShellConfig config = shipped_shell_config(settings.value("remoteOrigin", "http://127.0.0.1:9"));
  if (settings.contains("remoteAddress")) {
    config.remote_address = settings["remoteAddress"].get<std::string>();
    config.app.windows.front().url = config.remote_address;
  }
  if (settings.contains("windows")) {
    config.app.windows.clear();
    for (const auto& entry : settings["windows"]) {
      auto definition = read_window_definition(entry);
      if (!definition) throw FatalError("window definition: " + definition.error());
      config.app.windows.push_back(std::move(definition).value());
    }
  }
  return config;
}

platform::PlatformOptions variant_platform_options() {
  platform::PlatformOptions options;
  options.headless = true;
  const char* text = std::getenv("ORVANTA_HARNESS_CONFIG");
  const auto settings = nlohmann::json::parse(text ? text : "{}", nullptr, false);
  if (!settings.is_object()) return options;
  options.headless = !settings.value("headed", false);
  options.extra_browser_arguments = settings.value("browserArguments", std::vector<std::string>{});
  e2e::HarnessHookSettings hooks;
  if (settings.contains("screenshots")) hooks.screenshot_folder = settings["screenshots"].get<std::string>();
  hooks.test_scripts = settings.value("testScripts", std::vector<std::string>{});
  hooks.test_input = settings.value("testInput", false);
  hooks.accept_tls_errors = settings.value("acceptTlsErrors", false);
  options.hooks = e2e::make_harness_hooks(std::move(hooks));
  return options;
}

CommandHandler variant_command_handler() { return e2e::harness_command_handler(); }

}  // namespace orvanta
