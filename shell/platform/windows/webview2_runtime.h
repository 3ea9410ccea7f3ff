#pragma once
// Whether a WebView2 runtime is available to the current user, asked of Microsoft's loader
// (WebView2Loader.dll, shipped beside the executable).

#include <string>

#include "support/result.h"

namespace orvanta::windows_backend {

struct RuntimeCheck {
  bool available = false;
  std::string version;  // the runtime's version when available
};

// Fails only when the loader itself cannot be used; a missing runtime is an answer, not a failure.
Result<RuntimeCheck> check_webview2_runtime();

}  // namespace orvanta::windows_backend
