/*
 * Finds the folder of the running executable and sets environment variables for the process,
 * converting UTF-8 names and values to UTF-16.
 */
#include "platform/os_services.h"

#include <windows.h>

#include <vector>

#include "platform/os/win32/wide_text.h"

namespace orvanta::platform {

std::optional<std::filesystem::path> executable_folder() {
  std::vector<wchar_t> buffer(MAX_PATH);
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    if (length == 0) return std::nullopt;
    // A truncated path returns the whole buffer size, so only a smaller length proves the path
    // complete; otherwise the buffer doubles from 260 to 520 and onward, with 33280 the last size
    // tried.
    if (length < buffer.size()) {
      const std::filesystem::path executable(std::wstring(buffer.data(), length));
      if (!executable.has_parent_path()) return std::nullopt;
      return executable.parent_path();
    }
    if (buffer.size() >= 32768) return std::nullopt;
    buffer.resize(buffer.size() * 2);
  }
}

void set_environment_variable(const std::string& name, const std::string& value) {
  SetEnvironmentVariableW(windows_backend::to_wide(name).c_str(), windows_backend::to_wide(value).c_str());
}

}  // namespace orvanta::platform
