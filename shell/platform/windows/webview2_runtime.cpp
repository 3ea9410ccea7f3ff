#include "platform/windows/webview2_runtime.h"

#include <windows.h>
#include <WebView2.h>

#include <filesystem>
#include <memory>
#include <type_traits>

#include "platform/windows/known_folders.h"
#include "platform/windows/system_error_text.h"
#include "platform/windows/system_function.h"
#include "platform/windows/wide_text.h"

namespace orvanta::windows_backend {
namespace {

using GetVersion = decltype(&GetAvailableCoreWebView2BrowserVersionString);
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
      system_function<GetVersion>(loader, "GetAvailableCoreWebView2BrowserVersionString");
  if (!get_version) return make_error("WebView2Loader.dll lacks GetAvailableCoreWebView2BrowserVersionString");
  wchar_t* raw = nullptr;
  const HRESULT result = get_version(nullptr, &raw);
  const std::unique_ptr<wchar_t, decltype(&CoTaskMemFree)> version(raw, CoTaskMemFree);
  // The loader answers success with no version, or a file-not-found error, when there is none.
  if (FAILED(result) || !version) return RuntimeCheck{};
  return RuntimeCheck{true, to_utf8(version.get())};
}

}  // namespace orvanta::windows_backend
