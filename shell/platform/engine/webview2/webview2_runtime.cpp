#include "platform/engine/webview2/webview2_runtime.h"

#include <windows.h>
#include <WebView2.h>

#include <filesystem>
#include <memory>
#include <type_traits>

#include "platform/engine/webview2/environment_options.h"
#include "platform/os/win32/known_folders.h"
#include "platform/os/win32/system_error_text.h"
#include "platform/os/win32/system_function.h"
#include "platform/os/win32/wide_text.h"

namespace orvanta::windows_backend {
namespace {

constexpr const wchar_t* kLoaderName = L"WebView2Loader.dll";

}  // namespace

// The loader is taken from the executable's folder only, never from the search path.
HMODULE webview2_loader() {
  static const HMODULE module = [] {
    const auto folder = KnownFolders().locate(BaseFolder::Executable);
    if (!folder) return HMODULE{};
    return LoadLibraryExW((*folder / kLoaderName).c_str(), nullptr,
                          LOAD_WITH_ALTERED_SEARCH_PATH);
  }();
  return module;
}

Result<RuntimeCheck> check_webview2_runtime() {
  const HMODULE loader = webview2_loader();
  if (!loader) return make_error("WebView2Loader.dll could not be loaded: " + os_error_text(GetLastError()));
  const auto get_version =
      system_function<RuntimeVersionCall>(loader, "GetAvailableCoreWebView2BrowserVersionStringWithOptions");
  if (!get_version) {
    return make_error("WebView2Loader.dll lacks GetAvailableCoreWebView2BrowserVersionStringWithOptions");
  }
  return check_webview2_runtime_with(get_version);
}

RuntimeCheck check_webview2_runtime_with(RuntimeVersionCall available_version) {
  // The options carry the target version; the loader answers only a runtime that satisfies it.
  const auto options = make_environment_options({});
  wchar_t* raw = nullptr;
  const HRESULT result = available_version(nullptr, options.Get(), &raw);
  const std::unique_ptr<wchar_t, decltype(&CoTaskMemFree)> version(raw, CoTaskMemFree);
  // The loader answers success with no version, or a file-not-found error, when there is none.
  if (FAILED(result) || !version) return RuntimeCheck{};
  return RuntimeCheck{true, to_utf8(version.get())};
}

}  // namespace orvanta::windows_backend
