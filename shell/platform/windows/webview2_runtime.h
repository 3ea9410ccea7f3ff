#pragma once
// Whether a WebView2 runtime is available to the current user, asked of Microsoft's loader
// (WebView2Loader.dll, shipped beside the executable).

#include <windows.h>

#include <string>

#include "support/result.h"

namespace orvanta::windows_backend {

struct RuntimeCheck {
  bool available = false;
  std::string version;  // the runtime's version when available
};

// Microsoft's loader, from the executable's folder; nullptr when it cannot be loaded.
HMODULE webview2_loader();

// Fails only when the loader itself cannot be used; a missing runtime is an answer, not a failure.
Result<RuntimeCheck> check_webview2_runtime();

}  // namespace orvanta::windows_backend
