/*
 * Locates the running executable's folder through procfs and sets environment variables, replacing
 * any existing value.
 */
#include "platform/os_services.h"

#include <cstdlib>

namespace orvanta::platform {

std::optional<std::filesystem::path> executable_folder() {
  std::error_code error;
  // With the error_code overload, an unreadable link gives an empty result instead of an
  // exception.
  const auto executable = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error || !executable.has_parent_path()) return std::nullopt;
  return executable.parent_path();
}

void set_environment_variable(const std::string& name, const std::string& value) {
  ::setenv(name.c_str(), value.c_str(), 1);
}

}  // namespace orvanta::platform
