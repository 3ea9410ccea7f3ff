// The Windows hand-off: ShellExecuteExW for the default handler and for named programs, and the
// shell's item lists (SHOpenFolderAndSelectItems) for folders and revealed items.

#include "platform/os_services.h"

#include "platform/os/win32/shell_calls.h"
#include "platform/os/win32/system_error_text.h"
#include "platform/os/win32/wide_text.h"

namespace orvanta::platform {
namespace {

using windows_backend::ShellExecuteCall;

ShellExecuteCall shell_call(std::wstring file, std::wstring parameters = {},
                            const wchar_t* verb = nullptr, const wchar_t* class_name = nullptr) {
  ShellExecuteCall call;
  call.file = std::move(file);
  call.parameters = std::move(parameters);
  call.verb = verb;
  call.class_name = class_name;
  return call;
}

bool is_folder(const std::wstring& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

}  // namespace

// The shell returns once it has taken the target; there is no wait for a stop request to end.
Result<void> open_with_default(const std::string& target, StopToken) {
  const std::wstring file = windows_backend::to_wide(target);
  if (is_folder(file)) {
    // A folder opens in the file manager; only if the shell cannot show it that way is it
    // explored as a plain target.
    const windows_backend::ComGuard com;
    const auto shown = windows_backend::open_folder_selecting(file, {});
    if (shown.error.empty() && SUCCEEDED(shown.result)) return {};
    return windows_backend::shell_execute(shell_call(file, {}, L"explore"));
  }
  return windows_backend::shell_execute(shell_call(file));
}

Result<void> open_with_program(const std::string& program, const std::string& target, StopToken) {
  return windows_backend::shell_execute(
      shell_call(windows_backend::to_wide(program),
                 windows_backend::quote_argument(windows_backend::to_wide(target))));
}

Result<void> reveal_items(const std::filesystem::path& folder,
                          const std::vector<std::filesystem::path>& items, StopToken) {
  const windows_backend::ComGuard com;
  const auto shown = windows_backend::open_folder_selecting(folder, items);
  if (!shown.error.empty()) return make_error(shown.error);
  if (SUCCEEDED(shown.result)) return {};
  if (shown.result != HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND)) {
    return make_error(windows_backend::hresult_text(shown.result));
  }
  // The shell could not select the items; the folder opens with nothing selected.
  const bool first_is_folder = !items.empty() && is_folder(items.front().native());
  return windows_backend::shell_execute(
      shell_call(folder.native(), {}, L"explore", first_is_folder ? L"folder" : nullptr));
}

}  // namespace orvanta::platform
