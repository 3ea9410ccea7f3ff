#pragma once
// Where the web process extension is: beside an installed program, or in the build tree.

#include <filesystem>
#include <optional>

namespace orvanta::webkit_backend {

// The folder holding the extension's library; none when it is in neither place.
std::optional<std::filesystem::path> extension_folder();

}  // namespace orvanta::webkit_backend
