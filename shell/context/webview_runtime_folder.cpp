/*
 * Turns the install mode into a runtime folder path; by the rules of `operator/`, an absolute
 * configured folder replaces the executable's.
 */
#include "context/webview_runtime_folder.h"

namespace orvanta {

std::optional<std::filesystem::path> fixed_runtime_folder(
    const WebViewInstallMode& mode, const std::optional<std::filesystem::path>& executable_folder) {
  if (mode.kind != WebViewInstallMode::Kind::FixedRuntime || !executable_folder) return std::nullopt;
  return *executable_folder / std::filesystem::path(mode.fixed_runtime_folder);
}

}  // namespace orvanta
