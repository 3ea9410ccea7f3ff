/*
 * Holds the settings for a web view environment in a COM object that the WebView2 runtime reads
 * through its getters. make_environment_options moves the caller's settings into the object, so
 * the two share nothing afterwards. The string getters go through copy_out, which gives each
 * caller a copy of its own, and the setters overwrite the object's members.
 */
#include "platform/engine/webview2/environment_options.h"

#include <cwchar>

#include "platform/engine/webview2/com_object.h"

namespace orvanta::windows_backend {
namespace {

// Strings handed out belong to the caller, who frees them with CoTaskMemFree.
HRESULT copy_out(const std::wstring& text, LPWSTR* out) {
  if (!out) return E_POINTER;
  // The terminator is counted, so an empty string still yields an allocated "" and never null:
  // "ab" takes 3 * 2 = 6 bytes.
  const std::size_t bytes = (text.size() + 1) * sizeof(wchar_t);
  *out = static_cast<LPWSTR>(CoTaskMemAlloc(bytes));
  if (!*out) return E_OUTOFMEMORY;
  std::wmemcpy(*out, text.c_str(), text.size() + 1);
  return S_OK;
}

class EnvironmentOptions final
    : public ComObject<ICoreWebView2EnvironmentOptions, ICoreWebView2EnvironmentOptions6> {
 public:
  explicit EnvironmentOptions(EnvironmentSettings settings) : settings_(std::move(settings)) {}

  HRESULT STDMETHODCALLTYPE get_AdditionalBrowserArguments(LPWSTR* value) override {
    return copy_out(settings_.browser_arguments, value);
  }
  HRESULT STDMETHODCALLTYPE put_AdditionalBrowserArguments(LPCWSTR value) override {
    // Null is stored as empty text, since a std::wstring must not be assigned from a null pointer.
    settings_.browser_arguments = value ? value : L"";
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_Language(LPWSTR* value) override { return copy_out(settings_.language, value); }
  HRESULT STDMETHODCALLTYPE put_Language(LPCWSTR value) override {
    settings_.language = value ? value : L"";
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_TargetCompatibleBrowserVersion(LPWSTR* value) override {
    return copy_out(target_version_, value);
  }
  HRESULT STDMETHODCALLTYPE put_TargetCompatibleBrowserVersion(LPCWSTR value) override {
    target_version_ = value ? value : L"";
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_AllowSingleSignOnUsingOSPrimaryAccount(BOOL* allow) override {
    if (!allow) return E_POINTER;
    *allow = single_sign_on_;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE put_AllowSingleSignOnUsingOSPrimaryAccount(BOOL allow) override {
    single_sign_on_ = allow;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_AreBrowserExtensionsEnabled(BOOL* enabled) override {
    if (!enabled) return E_POINTER;
    *enabled = settings_.browser_extensions ? TRUE : FALSE;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE put_AreBrowserExtensionsEnabled(BOOL enabled) override {
    // BOOL is an int, so every nonzero value counts as on, and the getter reports it back as
    // exactly TRUE.
    settings_.browser_extensions = enabled != FALSE;
    return S_OK;
  }

 private:
  EnvironmentSettings settings_;
  // The SDK's oldest runtime it was built for: the loader refuses older runtimes with this.
  std::wstring target_version_ = WEBVIEW2_TARGET_RUNTIME_VERSION;
  // Not part of EnvironmentSettings: it stays off unless the setter is called on the finished
  // object.
  BOOL single_sign_on_ = FALSE;
};

}  // namespace

ComPtr<ICoreWebView2EnvironmentOptions> make_environment_options(EnvironmentSettings settings) {
  return make_com<EnvironmentOptions>(std::move(settings));
}

}  // namespace orvanta::windows_backend
