#pragma once
// A web view's settings: every value put is recorded (and written down as a call
// "put_<Name> 0|1"); what was never put reads as the runtime's default, which is TRUE for all of
// them, and a user agent of the runtime's own.

#include <cstddef>

#include "double_context.h"
#include "platform/engine/webview2/com_object.h"

namespace orvanta::windows_backend::webview2_double {

class FakeSettings final : public ComObject<ICoreWebView2Settings2> {
 public:
  FakeSettings(DoubleContext context, std::size_t index) : context_(std::move(context)), index_(index) {}

  // ICoreWebView2Settings2 extends ICoreWebView2Settings, which the runtime answers for too.
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** out) override;

#define ORVANTA_RECORDED_SETTING(Name)                                                           \
  HRESULT STDMETHODCALLTYPE get_##Name(BOOL* value) override { return get(#Name, value); }     \
  HRESULT STDMETHODCALLTYPE put_##Name(BOOL value) override { return put(#Name, value); }
  ORVANTA_RECORDED_SETTING(IsScriptEnabled)
  ORVANTA_RECORDED_SETTING(IsWebMessageEnabled)
  ORVANTA_RECORDED_SETTING(AreDefaultScriptDialogsEnabled)
  ORVANTA_RECORDED_SETTING(IsStatusBarEnabled)
  ORVANTA_RECORDED_SETTING(AreDevToolsEnabled)
  ORVANTA_RECORDED_SETTING(AreDefaultContextMenusEnabled)
  ORVANTA_RECORDED_SETTING(IsZoomControlEnabled)
#undef ORVANTA_RECORDED_SETTING

  HRESULT STDMETHODCALLTYPE get_AreHostObjectsAllowed(BOOL*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE put_AreHostObjectsAllowed(BOOL) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE get_IsBuiltInErrorPageEnabled(BOOL*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE put_IsBuiltInErrorPageEnabled(BOOL) override { return E_NOTIMPL; }

  HRESULT STDMETHODCALLTYPE get_UserAgent(LPWSTR* value) override;
  HRESULT STDMETHODCALLTYPE put_UserAgent(LPCWSTR value) override;

 private:
  HRESULT get(const char* name, BOOL* value);
  HRESULT put(const char* name, BOOL value);

  DoubleContext context_;
  std::size_t index_;
};

}  // namespace orvanta::windows_backend::webview2_double
