#pragma once
// The options a web view environment is made with: the browser arguments, the language and
// whether browser extensions are on. The
// SDK's own options class needs WRL parts that mingw-w64 lacks, so this is a small one of ours.

#include <string>

#include "platform/engine/webview2/webview2_api.h"

namespace orvanta::windows_backend {

struct EnvironmentSettings {
  std::wstring browser_arguments;
  std::wstring language;  // empty: the runtime follows the system's
  bool browser_extensions = false;
};

ComPtr<ICoreWebView2EnvironmentOptions> make_environment_options(EnvironmentSettings settings);

}  // namespace orvanta::windows_backend
