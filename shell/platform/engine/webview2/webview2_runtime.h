#pragma once
// Whether a WebView2 runtime is available to the current user, asked of Microsoft's loader
// (WebView2Loader.dll, shipped beside the executable).

#include <windows.h>
#include <WebView2.h>

#include <string>

#include "support/result.h"

namespace orvanta::windows_backend {

struct RuntimeCheck {
  bool available = false;
  std::string version;  // the runtime's version when available
};

// Microsoft's loader, from the executable's folder; nullptr when it cannot be loaded.
HMODULE webview2_loader();

// The loader's GetAvailableCoreWebView2BrowserVersionStringWithOptions.
using RuntimeVersionCall = HRESULT(STDAPICALLTYPE*)(PCWSTR, ICoreWebView2EnvironmentOptions*, LPWSTR*);

// Fails only when the loader itself cannot be used; a missing runtime is an answer, not a failure.
// A runtime older than the one the program targets (the environment options' target version) is
// as good as none: web views would fail on it later.
Result<RuntimeCheck> check_webview2_runtime();
// The same with the loader's call handed in.
RuntimeCheck check_webview2_runtime_with(RuntimeVersionCall available_version);

}  // namespace orvanta::windows_backend
