/*
 * Splits the process's own command line by the shell's quoting rules and returns the arguments as
 * UTF-8, or an empty list when the split fails.
 */
#include "platform/os_services.h"

#include <windows.h>
#include <shellapi.h>

#include "platform/os/win32/wide_text.h"

namespace orvanta::platform {

std::vector<std::string> command_line_arguments() {
  int count = 0;
  wchar_t** arguments = CommandLineToArgvW(GetCommandLineW(), &count);
  std::vector<std::string> result;
  if (!arguments) return result;
  result.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) result.push_back(windows_backend::to_utf8(arguments[i]));
  // The pointer array and its strings are one allocation, so this single call frees both.
  LocalFree(arguments);
  return result;
}

}  // namespace orvanta::platform
