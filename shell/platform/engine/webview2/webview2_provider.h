#pragma once
// Where web views come from. The program asks the WebView2 runtime installed for the user, through
// WebView2Loader.dll beside the executable; a program built for testing hands in a stand-in through
// WindowsHooks. Everything after the environment (controllers, web views) comes from it.

#include <memory>

#include "platform/platform.h"
#include "platform/engine/webview2/webview2_api.h"
#include "support/result.h"

namespace orvanta::windows_backend {

class WebView2Provider {
 public:
  virtual ~WebView2Provider() = default;

  // Whether web views can be made, asked before the first one. When they cannot, the failure's
  // text is the reason, and the user has already been told what to do.
  virtual Result<void> check_available() = 0;

  // Starts making an environment; done is called on the calling thread, from its message loop.
  virtual HRESULT create_environment(const wchar_t* user_data_folder,
                                     ICoreWebView2EnvironmentOptions* options,
                                     ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler* done) = 0;
};

// The runtime installed for the user.
std::shared_ptr<WebView2Provider> installed_webview2();

// What a program built for testing adds to the Windows backend.
struct WindowsHooks final : platform::PlatformHooks {
  std::shared_ptr<WebView2Provider> webview2;
};

}  // namespace orvanta::windows_backend
