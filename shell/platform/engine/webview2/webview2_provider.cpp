#include "platform/engine/webview2/webview2_provider.h"

#include "platform/os/win32/system_function.h"
#include "platform/engine/webview2/task_dialog.h"
#include "platform/engine/webview2/webview2_runtime.h"

namespace orvanta::windows_backend {
namespace {

using CreateEnvironment = decltype(&CreateCoreWebView2EnvironmentWithOptions);

class InstalledWebView2 final : public WebView2Provider {
 public:
  // The user learns of a missing runtime from a dialog before the window fails.
  Result<void> check_available() override {
    auto runtime = check_webview2_runtime();
    if (!runtime) return make_error(runtime.error());
    if (!runtime->available) {
      show_message_dialog(DialogKind::Error, missing_runtime_content());
      return make_error("Could not find the WebView2 Runtime.");
    }
    return {};
  }

  // No browser folder of our own: the loader honours WEBVIEW2_BROWSER_EXECUTABLE_FOLDER itself.
  HRESULT create_environment(const wchar_t* user_data_folder, ICoreWebView2EnvironmentOptions* options,
                             ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler* done) override {
    const auto create =
        system_function<CreateEnvironment>(webview2_loader(), "CreateCoreWebView2EnvironmentWithOptions");
    if (!create) return HRESULT_FROM_WIN32(ERROR_PROC_NOT_FOUND);
    return create(nullptr, user_data_folder, options, done);
  }
};

}  // namespace

std::shared_ptr<WebView2Provider> installed_webview2() { return std::make_shared<InstalledWebView2>(); }

}  // namespace orvanta::windows_backend
