#pragma once
// The shell calls behind the system opener, each with its failure as the system words it.

#include <windows.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/result.h"

namespace orvanta::windows_backend {

struct ShellExecuteCall {
  std::wstring file;
  std::wstring parameters;               // empty: none
  const wchar_t* verb = nullptr;         // nullptr: the default verb
  const wchar_t* class_name = nullptr;   // nullptr: the shell works the class out itself
  ULONG flags = 0;                       // SEE_MASK_* beyond the class name
};

// ShellExecuteExW with a normal window; fails with "<message> (os error N)".
Result<void> shell_execute(const ShellExecuteCall& call);

// COM for the calling thread, for as long as the guard lives (shell item lists need it).
class ComGuard {
 public:
  ComGuard();
  ~ComGuard();
  ComGuard(const ComGuard&) = delete;
  ComGuard& operator=(const ComGuard&) = delete;

 private:
  bool initialised_;
};

// Opens the folder in the file manager with the items selected (none: the folder alone). Fails
// with "Failed to convert path '<path>' to ITEMIDLIST" when the shell knows no item for a path,
// else with the shell's HRESULT, which the caller may want to tell apart.
struct SelectOutcome {
  HRESULT result = S_OK;
  std::string error;  // set when a path had no shell item; result is then E_FAIL
};
SelectOutcome open_folder_selecting(const std::filesystem::path& folder,
                                    const std::vector<std::filesystem::path>& items);

// One argument in the command-line form CommandLineToArgvW reads back as the same text.
std::wstring quote_argument(const std::wstring& argument);

}  // namespace orvanta::windows_backend
