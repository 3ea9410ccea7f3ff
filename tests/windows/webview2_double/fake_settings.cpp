/*
 * Answers settings calls from the journal and keeps no values itself: index_ selects the web
 * view's entry, so what a put stores there is what a get and a test read. Calls on the wrong
 * thread return before the settings are touched.
 */
#include "fake_settings.h"

#include "com_text.h"

namespace orvanta::windows_backend::webview2_double {
namespace {

constexpr const char* kDefaultUserAgent =
    "Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 (KHTML, like Gecko) "
    "Chrome/131.0.0.0 Safari/537.36 Edg/131.0.0.0";

}  // namespace

HRESULT FakeSettings::QueryInterface(REFIID id, void** out) {
  if (out && id == IID_ICoreWebView2Settings) {
    *out = static_cast<ICoreWebView2Settings*>(this);
    AddRef();
    return S_OK;
  }
  return ComObject::QueryInterface(id, out);
}

HRESULT FakeSettings::get(const char* name, BOOL* value) {
  if (!value) return E_POINTER;
  if (!context_.on_own_thread(name)) return RPC_E_WRONG_THREAD;
  *value = context_.journal->read([&](const JournalData& data) {
    const auto& settings = data.webviews.at(index_).settings;
    const auto found = settings.find(name);
    // The end test comes first and short-circuits, so a name that was never put is not
    // dereferenced and reads as TRUE.
    return found == settings.end() || found->second ? TRUE : FALSE;
  });
  return S_OK;
}

HRESULT FakeSettings::put(const char* name, BOOL value) {
  if (!context_.on_own_thread(name)) return RPC_E_WRONG_THREAD;
  context_.journal->change([&](JournalData& data) {
    auto& webview = data.webviews.at(index_);
    // Any nonzero BOOL counts as true: a put of 2 is stored as true and logged with " 1".
    webview.settings[name] = value != FALSE;
    webview.calls.push_back(std::string("put_") + name + (value ? " 1" : " 0"));
  });
  return S_OK;
}

HRESULT FakeSettings::get_UserAgent(LPWSTR* value) {
  if (!value) return E_POINTER;
  if (!context_.on_own_thread("get_UserAgent")) return RPC_E_WRONG_THREAD;
  const auto agent = context_.journal->read(
      [&](const JournalData& data) { return data.webviews.at(index_).user_agent; });
  // The default stands in only if nothing was put; an empty agent that was put reads back empty.
  return give_text(agent.value_or(kDefaultUserAgent), value);
}

HRESULT FakeSettings::put_UserAgent(LPCWSTR value) {
  if (!value) return E_POINTER;
  if (!context_.on_own_thread("put_UserAgent")) return RPC_E_WRONG_THREAD;
  std::string agent = text_of(value);
  context_.journal->change([&](JournalData& data) {
    auto& webview = data.webviews.at(index_);
    // The call is logged before agent is moved away on the next line.
    webview.calls.push_back("put_UserAgent " + agent);
    webview.user_agent = std::move(agent);
  });
  return S_OK;
}

}  // namespace orvanta::windows_backend::webview2_double
