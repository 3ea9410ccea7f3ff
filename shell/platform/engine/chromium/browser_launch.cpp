#include "platform/engine/chromium/browser_launch.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "context/shell_config.h"
#include "platform/engine/chromium/browser_switches.h"

namespace orvanta::linux_backend {
namespace {

std::vector<std::string> split_arguments(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream stream(text);
  std::string word;
  while (stream >> word) out.push_back(word);
  return out;
}

bool display_available() {
  const char* x11 = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return (x11 && *x11) || (wayland && *wayland);
}

std::optional<std::filesystem::path> chromium_on_path() {
  const char* path = std::getenv("PATH");
  return find_chromium(path ? path : "");
}

// Chromium refuses to run as root inside its sandbox.
void add_profile_and_sandbox(std::vector<std::string>& arguments,
                             const std::optional<std::filesystem::path>& profile) {
  if (profile) arguments.push_back("--user-data-dir=" + profile->string());
  if (::geteuid() == 0) arguments.push_back("--no-sandbox");
}

}  // namespace

std::vector<std::string> browser_arguments(const platform::WindowRequest& first,
                                           const platform::PlatformOptions& options,
                                           const std::string& first_page) {
  std::vector<std::string> arguments = {"--remote-debugging-pipe", "--no-first-run",
                                        "--no-default-browser-check",
                                        // A shell shows one application; it does not phone home.
                                        "--disable-background-networking",
                                        "--disable-component-update", "--disable-sync",
                                        // A sandboxed frame made from markup would move to a
                                        // process of its own without waiting for its scripts, and
                                        // run with no bridge. Frames of other sites stay apart.
                                        "--disable-features=IsolateSandboxedIframes",
                                        // The windows' X11 class (Wayland: application id) is the
                                        // application identifier, which the desktop entry names,
                                        // so desktops show them as the program, not as Chromium.
                                        std::string("--class=") + kApplicationIdentifier};
  add_profile_and_sandbox(arguments, first.data_folder);
  if (options.headless) {
    arguments.push_back("--headless");
    arguments.push_back("--disable-gpu");
  }
  for (auto& argument : split_arguments(first.browser_arguments)) arguments.push_back(argument);
  for (const auto& argument : options.extra_browser_arguments) arguments.push_back(argument);
  arguments.push_back("--app=" + first_page);
  return merge_feature_switches(arguments);
}

Result<std::unique_ptr<BrowserProcess>> launch_browser(const platform::WindowRequest& first,
                                                       const platform::PlatformOptions& options,
                                                       const std::string& first_page) {
  if (!options.headless && !display_available()) {
    return make_error(
        "no display: neither DISPLAY nor WAYLAND_DISPLAY is set, so no window can be shown");
  }
  const auto chromium = chromium_on_path();
  if (!chromium) {
    const std::string report =
        "Could not find the Chromium web view runtime.\n\nMake sure the Debian package chromium is "
        "installed (apt-get install chromium) and that `chromium` is on PATH.\n";
    std::fwrite(report.data(), 1, report.size(), stderr);
    return make_error("no web view runtime: `chromium` was not found on PATH");
  }
  auto spawned = BrowserProcess::spawn(*chromium, browser_arguments(first, options, first_page));
  if (!spawned) return make_error("no web view runtime: " + spawned.error());
  return spawned;
}

Result<void> hand_window_to_browser(const platform::WindowRequest& request,
                                    const std::optional<std::filesystem::path>& profile,
                                    const std::string& page) {
  const auto chromium = chromium_on_path();
  if (!chromium) return make_error("chromium not found");
  std::vector<std::string> arguments;
  add_profile_and_sandbox(arguments, profile);
  for (auto& argument : split_arguments(request.browser_arguments)) arguments.push_back(argument);
  arguments.push_back("--app=" + page);
  auto relay = BrowserProcess::spawn(*chromium, arguments, BrowserProcess::Errors::discarded);
  if (!relay) return make_error(relay.error());
  // It is done within moments; reaped in the background so it leaves no zombie.
  BrowserProcess::let_go(std::move(relay).value());
  return {};
}

}  // namespace orvanta::linux_backend
