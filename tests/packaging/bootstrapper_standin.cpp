// Stands in for Microsoft's WebView2 bootstrapper in the installer's tests: it appends its command
// line (UTF-8, one line a run) to the file named by ORVANTA_BOOTSTRAPPER_RECORD and, as a real per-user install does,
// writes the runtime's version ("pv") under the current user's EdgeUpdate client key. With
// ORVANTA_BOOTSTRAPPER_STATUS set it writes nothing to the registry and ends with that status, as
// a failed install does.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <string>

namespace {

constexpr const wchar_t* kClientKey =
    L"Software\\Microsoft\\EdgeUpdate\\Clients\\{F3017226-FE2A-4295-8BDF-00C3A9A7E4C5}";
constexpr const wchar_t* kVersion = L"120.0.2210.91";

void record_command_line() {
  const wchar_t* record = _wgetenv(L"ORVANTA_BOOTSTRAPPER_RECORD");
  if (record == nullptr) return;
  const wchar_t* line = GetCommandLineW();
  const int size = WideCharToMultiByte(CP_UTF8, 0, line, -1, nullptr, 0, nullptr, nullptr);
  if (size <= 0) return;
  std::string text(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, line, -1, text.data(), size, nullptr, nullptr);
  text.back() = '\n';
  if (FILE* file = _wfopen(record, L"ab")) {
    std::fwrite(text.data(), 1, text.size(), file);
    std::fclose(file);
  }
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  record_command_line();
  if (const wchar_t* status = _wgetenv(L"ORVANTA_BOOTSTRAPPER_STATUS")) return _wtoi(status);
  HKEY key = nullptr;
  if (RegCreateKeyExW(HKEY_CURRENT_USER, kClientKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key,
                      nullptr) != ERROR_SUCCESS) {
    return 2;
  }
  const auto bytes = static_cast<DWORD>((std::wcslen(kVersion) + 1) * sizeof(wchar_t));
  const LSTATUS written =
      RegSetValueExW(key, L"pv", 0, REG_SZ, reinterpret_cast<const BYTE*>(kVersion), bytes);
  RegCloseKey(key);
  return written == ERROR_SUCCESS ? 0 : 2;
}
