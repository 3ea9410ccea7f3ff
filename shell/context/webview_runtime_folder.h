#pragma once
// A fixed web view runtime shipped with the program: start-up points the engine at it through an
// environment variable, before any web view exists. Every other install mode leaves it alone.

#include <filesystem>
#include <optional>

#include "context/shell_config.h"

namespace orvanta {

inline constexpr const char* kWebViewRuntimeFolderVariable = "WEBVIEW2_BROWSER_EXECUTABLE_FOLDER";

// The folder to name, the configured folder joined to the executable's; none unless the mode is a
// fixed runtime and the executable's folder is known.
std::optional<std::filesystem::path> fixed_runtime_folder(
    const WebViewInstallMode& mode, const std::optional<std::filesystem::path>& executable_folder);

}  // namespace orvanta
