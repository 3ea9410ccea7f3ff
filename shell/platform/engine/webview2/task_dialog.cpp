/*
 * Builds a modal task dialog from a kind and a text, and opens the links clicked in it. The text
 * from missing_runtime_content() carries its link as markup, which reaches dialog_events as a
 * notification when clicked.
 */
#include "platform/engine/webview2/task_dialog.h"

#include <windows.h>
#include <commctrl.h>
#include <shellapi.h>

namespace orvanta::windows_backend {
namespace {

constexpr const wchar_t* kRuntimeDownloadPage =
    L"https://developer.microsoft.com/microsoft-edge/webview2/";

// For a clicked link, lparam points to the text of its href, which goes to the shell as it stands;
// whoever writes the content thereby decides what is opened.
HRESULT CALLBACK dialog_events(HWND, UINT notification, WPARAM, LPARAM lparam, LONG_PTR) {
  if (notification == TDN_HYPERLINK_CLICKED) {
    ShellExecuteW(nullptr, nullptr, reinterpret_cast<const wchar_t*>(lparam), nullptr, nullptr,
                  SW_SHOWNORMAL);
  }
  return S_OK;
}

}  // namespace

void show_message_dialog(DialogKind kind, const std::wstring& content) {
  TASKDIALOGCONFIG config{};
  config.cbSize = sizeof config;
  // Without the hyperlink flag the anchor markup would be shown as plain text and no click would
  // be reported.
  config.dwFlags = TDF_ENABLE_HYPERLINKS | TDF_ALLOW_DIALOG_CANCELLATION;
  config.dwCommonButtons = TDCBF_OK_BUTTON;
  switch (kind) {
    case DialogKind::Error:
      config.pszWindowTitle = L"Error";
      config.pszMainIcon = TD_ERROR_ICON;
      break;
    case DialogKind::Warning:
      config.pszWindowTitle = L"Warning";
      config.pszMainIcon = TD_WARNING_ICON;
      break;
    case DialogKind::Info:
      config.pszWindowTitle = L"Info";
      config.pszMainIcon = TD_INFORMATION_ICON;
      break;
  }
  // The dialog borrows this pointer; content outlives it because TaskDialogIndirect returns only
  // after the dialog has closed.
  config.pszContent = content.c_str();
  config.pfCallback = dialog_events;
  TaskDialogIndirect(&config, nullptr, nullptr, nullptr);
}

std::wstring missing_runtime_content() {
  const std::wstring link = std::wstring(L"<a href=\"") + kRuntimeDownloadPage + L"\">" +
                            kRuntimeDownloadPage + L"</a>";
  return L"Could not find the WebView2 Runtime.\n\nMake sure it is installed or download it from " +
         link +
         L"\n\nYou may have it installed on another user account, but it is not available for "
         L"this one.";
}

}  // namespace orvanta::windows_backend
