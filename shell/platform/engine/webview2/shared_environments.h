#pragma once
// One WebView2 environment per user-data folder, made for the first window that asks and joined
// by every later one. The runtime refuses a second environment on a folder whose browser runs
// with other options (HRESULT_FROM_WIN32(ERROR_INVALID_STATE)), so a later window's own browser
// arguments, proxy and extension setting would otherwise stop start-up; here the browser keeps
// the first window's, as on Linux, where later windows join the running browser.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/webview2/webview2_provider.h"
#include "support/event_loop.h"

namespace orvanta::windows_backend {

class SharedEnvironments final : public WebView2Provider {
 public:
  SharedEnvironments(std::shared_ptr<WebView2Provider> runtime, EventLoop& loop)
      : runtime_(std::move(runtime)), loop_(loop) {}

  Result<void> check_available() override { return runtime_->check_available(); }
  // The folder's environment, made with these options when it is the first; a later caller's
  // options are not used. done runs from the loop, never inside the call. A failure goes to
  // every caller waiting for it, and the next caller tries again.
  HRESULT create_environment(const wchar_t* user_data_folder, ICoreWebView2EnvironmentOptions* options,
                             ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler* done) override;

 private:
  using Waiter = ComPtr<ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler>;
  struct Folder {
    ComPtr<ICoreWebView2Environment> environment;  // none while being made
    std::vector<Waiter> waiting;
  };
  void made(const std::wstring& folder, HRESULT result, ICoreWebView2Environment* environment);

  std::shared_ptr<WebView2Provider> runtime_;
  EventLoop& loop_;
  std::map<std::wstring, Folder> folders_;
  std::shared_ptr<int> alive_ = std::make_shared<int>();
};

}  // namespace orvanta::windows_backend
