/*
 * Turns a base folder kind into a Windows path through three sources: the shell's known folders,
 * the executable's folder and the system's temporary folder. Each source reports failure as an
 * empty optional, which locate passes on unchanged. A separate function picks the web view's data
 * folder, where a non-empty environment variable wins over the caller's choice.
 */
#include "platform/os/win32/known_folders.h"

#include <windows.h>
#include <knownfolders.h>
#include <shlobj.h>

#include <memory>
#include <vector>

#include "platform/os_services.h"

namespace orvanta::windows_backend {
namespace {

std::optional<std::filesystem::path> known_folder(REFKNOWNFOLDERID id) {
  wchar_t* raw = nullptr;
  const HRESULT result = SHGetKnownFolderPath(id, 0, nullptr, &raw);
  // Takes ownership before the result is checked, because the shell wants the pointer freed with
  // CoTaskMemFree whether or not the call succeeded.
  const std::unique_ptr<wchar_t, decltype(&CoTaskMemFree)> owned(raw, CoTaskMemFree);
  if (FAILED(result) || !raw) return std::nullopt;
  return std::filesystem::path(raw);
}


std::optional<std::filesystem::path> temp_folder() {
  wchar_t buffer[MAX_PATH + 2];
  const DWORD length = GetTempPathW(MAX_PATH + 2, buffer);
  // On success the length leaves out the terminator, so 261 is the most that fits in the 262
  // characters; a larger value is the size the buffer would have needed.
  if (length == 0 || length > MAX_PATH + 1) return std::nullopt;
  // "C:\Temp\" loses its last separator below, while a drive root such as "C:\" has just three
  // characters and keeps it, since "C:" alone means the drive's current folder.
  std::wstring folder(buffer, length);
  // The system ends the path with a separator, which would leave the folder a name of "".
  if (folder.size() > 3 && folder.back() == L'\\') folder.pop_back();
  return std::filesystem::path(folder);
}

}  // namespace

std::optional<std::filesystem::path> KnownFolders::locate(BaseFolder folder) const {
  switch (folder) {
    case BaseFolder::Audio: return known_folder(FOLDERID_Music);
    case BaseFolder::LocalAppData: return known_folder(FOLDERID_LocalAppData);
    case BaseFolder::RoamingAppData: return known_folder(FOLDERID_RoamingAppData);
    case BaseFolder::Documents: return known_folder(FOLDERID_Documents);
    case BaseFolder::Downloads: return known_folder(FOLDERID_Downloads);
    case BaseFolder::Pictures: return known_folder(FOLDERID_Pictures);
    case BaseFolder::Public: return known_folder(FOLDERID_Public);
    case BaseFolder::Videos: return known_folder(FOLDERID_Videos);
    case BaseFolder::Desktop: return known_folder(FOLDERID_Desktop);
    case BaseFolder::Home: return known_folder(FOLDERID_Profile);
    case BaseFolder::Templates: return known_folder(FOLDERID_Templates);
    case BaseFolder::Executable: return platform::executable_folder();
    case BaseFolder::Temp: return temp_folder();
  }
  return std::nullopt;
}

std::optional<std::filesystem::path> effective_user_data_folder(
    std::optional<std::filesystem::path> program_choice) {
  // An empty value counts as unset, as it does for the loader.
  const wchar_t* name = L"WEBVIEW2_USER_DATA_FOLDER";
  const DWORD length = GetEnvironmentVariableW(name, nullptr, 0);
  // The sizing call counts the terminator: 0 means unset and 1 means set but empty.
  if (length > 1) {
    std::wstring value(length, L'\0');
    const DWORD written = GetEnvironmentVariableW(name, value.data(), length);
    // The second call's count leaves the terminator out, so for "D:\p" length is 5, written is 4
    // and the resize drops the trailing NUL.
    value.resize(written);
    if (!value.empty()) return std::filesystem::path(value);
  }
  return program_choice;
}

}  // namespace orvanta::windows_backend
