#include "platform/engine/webkitgtk/extension_folder.h"

#include <system_error>

#include "platform/os_services.h"

namespace orvanta::webkit_backend {

std::optional<std::filesystem::path> extension_folder() {
  std::error_code ignored;
  if (const auto executable = platform::executable_folder()) {
    // The package puts the program in /usr/bin and the extension under /usr/lib/orvanta.
    const auto installed = *executable / ".." / "lib" / "orvanta" / "webkit-extensions";
    if (std::filesystem::exists(installed / ORVANTA_WEBKIT_EXTENSION_FILE, ignored)) {
      return std::filesystem::weakly_canonical(installed, ignored);
    }
  }
  const std::filesystem::path built = ORVANTA_WEBKIT_EXTENSION_BUILD_DIR;
  if (std::filesystem::exists(built / ORVANTA_WEBKIT_EXTENSION_FILE, ignored)) return built;
  return std::nullopt;
}

}  // namespace orvanta::webkit_backend
