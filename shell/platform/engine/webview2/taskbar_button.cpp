/*
 * Asks the Windows shell to drop a window's taskbar button and to group the process's windows
 * under one identifier.
 */
#include "platform/engine/webview2/taskbar_button.h"

#include <shobjidl.h>
#include <wrl/client.h>

#include "platform/os/win32/shell_calls.h"
#include "platform/os/win32/system_error_text.h"
#include "platform/os/win32/wide_text.h"

namespace orvanta::windows_backend {

Result<void> remove_taskbar_button(HWND window) {
  // Declared before the interface pointer, so the pointer is released first when both go out of
  // scope.
  const ComGuard com;
  Microsoft::WRL::ComPtr<ITaskbarList> taskbar;
  HRESULT result = CoCreateInstance(CLSID_TaskbarList, nullptr, CLSCTX_INPROC_SERVER,
                                    IID_PPV_ARGS(taskbar.GetAddressOf()));
  // ITaskbarList requires HrInit before its other methods.
  if (SUCCEEDED(result)) result = taskbar->HrInit();
  if (SUCCEEDED(result)) result = taskbar->DeleteTab(window);
  if (FAILED(result)) return make_error("the taskbar button could not be removed: " + hresult_text(result));
  return {};
}

bool use_app_user_model_id(const std::string& identifier) {
  static bool named = false;
  // Once a name is taken, later identifiers are ignored and the answer stays true; after a failure
  // the next call tries again.
  if (named || identifier.empty()) return named;
  named = SUCCEEDED(SetCurrentProcessExplicitAppUserModelID(to_wide(identifier).c_str()));
  return named;
}

}  // namespace orvanta::windows_backend
