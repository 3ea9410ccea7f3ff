#pragma once
// A script run in a web view's main frame or in a child frame: both have the same ExecuteScript,
// and done learns whether the runtime ran it.

#include <string>

#include "bridge/requests/document.h"
#include "platform/engine/webview2/com_object.h"
#include "platform/os/win32/system_error_text.h"
#include "platform/os/win32/wide_text.h"

namespace orvanta::windows_backend {

template <typename Target>
void execute_script(Target& target, const std::string& script, EvaluationDone done) {
  auto finished = callback<ICoreWebView2ExecuteScriptCompletedHandler>([done](HRESULT result, LPCWSTR) {
    if (done) {
      done(SUCCEEDED(result) ? Result<void>{}
                             : make_error("the script did not run: " + os_error_text(static_cast<DWORD>(result))));
    }
    return S_OK;
  });
  const HRESULT started = target.ExecuteScript(to_wide(script).c_str(), finished.Get());
  if (FAILED(started) && done) {
    done(make_error("the script could not be run: " + os_error_text(static_cast<DWORD>(started))));
  }
}

}  // namespace orvanta::windows_backend
