/*
 * Wraps the shell calls that open files, start programs and show folders with items selected.
 * Paths become shell item lists, which are owned here and freed when the call ends. A caller of
 * open_folder_selecting holds a ComGuard around it, as COM must be initialised on that thread
 * first.
 */
#include "platform/os/win32/shell_calls.h"

#include <objbase.h>
#include <shellapi.h>
#include <shlobj.h>

#include <memory>

#include "platform/os/win32/system_error_text.h"
#include "platform/os/win32/wide_text.h"

namespace orvanta::windows_backend {
namespace {

struct ItemListFree {
  void operator()(ITEMIDLIST* list) const { ILFree(list); }
};
using ItemList = std::unique_ptr<ITEMIDLIST, ItemListFree>;

}  // namespace

Result<void> shell_execute(const ShellExecuteCall& call) {
  SHELLEXECUTEINFOW info{};
  info.cbSize = sizeof info;
  // The shell ignores lpClass unless this mask bit is set, so the bit follows the class name.
  info.fMask = call.flags | (call.class_name ? SEE_MASK_CLASSNAME : 0);
  info.lpVerb = call.verb;
  info.lpFile = call.file.c_str();
  info.lpParameters = call.parameters.empty() ? nullptr : call.parameters.c_str();
  info.lpClass = call.class_name;
  info.nShow = SW_SHOWNORMAL;
  if (!ShellExecuteExW(&info)) return make_error(os_error_text(GetLastError()));
  return {};
}

// S_FALSE, meaning COM was already initialised on this thread, counts as success and also needs
// its matching CoUninitialize; a failed call must not be balanced.
ComGuard::ComGuard() : initialised_(SUCCEEDED(CoInitialize(nullptr))) {}

ComGuard::~ComGuard() {
  if (initialised_) CoUninitialize();
}

SelectOutcome open_folder_selecting(const std::filesystem::path& folder,
                                    const std::vector<std::filesystem::path>& items) {
  auto item_list = [](const std::filesystem::path& path, SelectOutcome& outcome) {
    ItemList list(ILCreateFromPathW(path.c_str()));
    if (!list) {
      outcome.result = E_FAIL;
      outcome.error = "Failed to convert path '" + to_utf8(path.native()) + "' to ITEMIDLIST";
    }
    return list;
  };
  SelectOutcome outcome;
  const ItemList folder_list = item_list(folder, outcome);
  if (!folder_list) return outcome;
  // selected only borrows raw pointers, so owned must keep the lists alive until the shell call
  // returns; growing the vector moves the owners, not the lists.
  std::vector<ItemList> owned;
  std::vector<LPCITEMIDLIST> selected;
  for (const auto& item : items) {
    owned.push_back(item_list(item, outcome));
    // One path that cannot be converted ends the call before any folder opens.
    if (!owned.back()) return outcome;
    selected.push_back(owned.back().get());
  }
  outcome.result = SHOpenFolderAndSelectItems(folder_list.get(), static_cast<UINT>(selected.size()),
                                              selected.empty() ? nullptr : selected.data(), 0);
  return outcome;
}

std::wstring quote_argument(const std::wstring& argument) {
  std::wstring quoted = L"\"";
  std::size_t backslashes = 0;
  for (const wchar_t c : argument) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    // Backslashes count double before a quote, and the quote itself is escaped.
    quoted.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
    backslashes = 0;
    quoted.push_back(c);
  }
  quoted.append(backslashes * 2, L'\\');  // so the closing quote stays a quote
  quoted.push_back(L'"');
  return quoted;
}

}  // namespace orvanta::windows_backend
