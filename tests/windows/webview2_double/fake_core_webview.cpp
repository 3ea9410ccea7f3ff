#include "fake_core_webview.h"

#include <algorithm>

#include "com_text.h"
#include "fake_event_args.h"
#include "fake_web_resource.h"
#include "platform/windows/wide_text.h"

namespace orvanta::windows_backend::webview2_double {

FakeCoreWebView::FakeCoreWebView(DoubleContext context, std::size_t index)
    : context_(std::move(context)), index_(index), settings_(make_com<FakeSettings>(context_, index)) {}

HRESULT FakeCoreWebView::QueryInterface(REFIID id, void** out) {
  if (out && (id == IID_ICoreWebView2 || id == IID_ICoreWebView2_2 || id == IID_ICoreWebView2_3)) {
    *out = static_cast<ICoreWebView2_4*>(this);
    AddRef();
    return S_OK;
  }
  return ComObject::QueryInterface(id, out);
}

bool FakeCoreWebView::usable(const char* method, HRESULT& failure) {
  return context_.usable(method, closed_, failure);
}

void FakeCoreWebView::record(std::string call) { context_.journal->record(index_, std::move(call)); }

void FakeCoreWebView::begin_document(const std::string& url) {
  if (closed_) return;
  const std::uint64_t navigation = ++last_navigation_;
  context_.journal->change([&](JournalData& data) { data.webviews.at(index_).source = url; });
  content_loading_.raise(this, make_com<FakeContentLoadingEventArgs>(navigation).Get());
  navigation_completed_.raise(this, make_com<FakeNavigationCompletedEventArgs>(navigation).Get());
  context_.journal->change([&](JournalData& data) { ++data.webviews.at(index_).documents_started; });
}

void FakeCoreWebView::raise_web_resource_requested(const PageRequest& request, std::uint64_t number) {
  const bool matched = !closed_ && context_.journal->read([&](const JournalData& data) {
    const auto& filters = data.webviews.at(index_).filters;
    return std::any_of(filters.begin(), filters.end(), [&](const ResourceFilter& filter) {
      return filter.matches(request.url, request.context);
    });
  });
  // Raised is known at once, so a test that times out still learns whether the backend was asked.
  context_.journal->change([&](JournalData& data) { data.requests[number].response.raised = matched; });
  if (!matched || web_resource_requested_.empty()) {
    context_.journal->change([&](JournalData& data) { data.requests[number].finished = true; });
    return;
  }
  auto arguments = make_com<FakeWebResourceRequestedEventArgs>(
      context_, number,
      make_com<FakeWebResourceRequest>(request.url, request.method, request.headers, request.body),
      request.context);
  web_resource_requested_.raise(this, arguments.Get());
  arguments->handlers_returned();
}

bool FakeCoreWebView::web_messages_enabled() const {
  return context_.journal->read([&](const JournalData& data) {
    const auto& settings = data.webviews.at(index_).settings;
    const auto found = settings.find("IsWebMessageEnabled");
    return found == settings.end() || found->second;
  });
}

bool FakeCoreWebView::raise_web_message(const std::string& text, const std::string& source) {
  if (closed_ || !web_messages_enabled()) return false;
  web_message_received_.raise(this, make_com<FakeWebMessageReceivedEventArgs>(source, text).Get());
  return true;
}

FakeFrame* FakeCoreWebView::frame_at(std::size_t frame) const {
  return frame < frames_.size() ? frames_[frame].Get() : nullptr;
}

std::optional<std::size_t> FakeCoreWebView::add_frame(const std::string& name, const std::string& url) {
  if (closed_) return std::nullopt;
  const std::size_t frame = frames_.size();
  context_.journal->change([&](JournalData& data) { data.webviews.at(index_).frames.push_back(FrameRecord{name, {}, {}, {}, false}); });
  frames_.push_back(make_com<FakeFrame>(context_, index_, frame, name));
  frame_created_.raise(this, make_com<FakeFrameCreatedEventArgs>(frames_.back()).Get());
  begin_frame_document(frame, url);
  return frame;
}

bool FakeCoreWebView::begin_frame_document(std::size_t frame, const std::string& url) {
  FakeFrame* found = frame_at(frame);
  return found && found->begin_document(url, ++last_navigation_);
}

bool FakeCoreWebView::raise_frame_message(std::size_t frame, const std::string& text) {
  FakeFrame* found = frame_at(frame);
  return found && web_messages_enabled() && found->raise_web_message(text);
}

bool FakeCoreWebView::destroy_frame(std::size_t frame) {
  FakeFrame* found = frame_at(frame);
  return found && found->destroy();
}

bool FakeCoreWebView::request_new_window(const std::string& uri, bool user_initiated) {
  if (closed_) return false;
  const auto args = make_com<FakeNewWindowRequestedEventArgs>(uri, user_initiated);
  new_window_requested_.raise(this, args.Get());
  const bool taken = args->handled() || args->new_window_given();
  context_.journal->change([&](JournalData& data) {
    auto& webview = data.webviews.at(index_);
    (taken ? webview.refused_popups : webview.unprepared_popups).push_back(uri);
  });
  return true;
}

void FakeCoreWebView::close() {
  closed_ = true;
  new_window_requested_.clear();
  content_loading_.clear();
  navigation_completed_.clear();
  web_resource_requested_.clear();
  web_message_received_.clear();
  frame_created_.clear();
  for (const auto& frame : frames_) frame->close();
}

HRESULT FakeCoreWebView::get_Settings(ICoreWebView2Settings** settings) {
  if (!settings) return E_POINTER;
  if (HRESULT failure = S_OK; !usable("get_Settings", failure)) return failure;
  *settings = ComPtr<ICoreWebView2Settings>(settings_).Detach();
  return S_OK;
}

HRESULT FakeCoreWebView::get_Source(LPWSTR* uri) {
  if (!uri) return E_POINTER;
  if (HRESULT failure = S_OK; !usable("get_Source", failure)) return failure;
  return give_text(context_.journal->read([&](const JournalData& data) { return data.webviews.at(index_).source; }),
                   uri);
}

HRESULT FakeCoreWebView::Navigate(LPCWSTR uri) {
  if (HRESULT failure = S_OK; !usable("Navigate", failure)) return failure;
  if (!uri || !*uri) return E_INVALIDARG;
  std::string url = text_of(uri);
  record("Navigate " + url);
  ComPtr<FakeCoreWebView> self(this);
  context_.mailbox->post([self, url] { self->begin_document(url); });
  return S_OK;
}

HRESULT FakeCoreWebView::add_ContentLoading(ICoreWebView2ContentLoadingEventHandler* handler,
                                            EventRegistrationToken* token) {
  if (HRESULT failure = S_OK; !usable("add_ContentLoading", failure)) return failure;
  record("add_ContentLoading");
  return content_loading_.add(handler, token);
}

HRESULT FakeCoreWebView::remove_ContentLoading(EventRegistrationToken token) {
  if (HRESULT failure = S_OK; !usable("remove_ContentLoading", failure)) return failure;
  record("remove_ContentLoading");
  return content_loading_.remove(token);
}

HRESULT FakeCoreWebView::add_NavigationCompleted(ICoreWebView2NavigationCompletedEventHandler* handler,
                                                 EventRegistrationToken* token) {
  if (HRESULT failure = S_OK; !usable("add_NavigationCompleted", failure)) return failure;
  record("add_NavigationCompleted");
  return navigation_completed_.add(handler, token);
}

HRESULT FakeCoreWebView::remove_NavigationCompleted(EventRegistrationToken token) {
  if (HRESULT failure = S_OK; !usable("remove_NavigationCompleted", failure)) return failure;
  record("remove_NavigationCompleted");
  return navigation_completed_.remove(token);
}

HRESULT FakeCoreWebView::AddScriptToExecuteOnDocumentCreated(
    LPCWSTR script, ICoreWebView2AddScriptToExecuteOnDocumentCreatedCompletedHandler* handler) {
  if (HRESULT failure = S_OK; !usable("AddScriptToExecuteOnDocumentCreated", failure)) return failure;
  if (!script) return E_INVALIDARG;
  context_.journal->change([&](JournalData& data) {
    auto& webview = data.webviews.at(index_);
    webview.calls.emplace_back("AddScriptToExecuteOnDocumentCreated");
    webview.document_scripts.push_back(text_of(script));
  });
  const std::string id = std::to_string(++last_script_id_);
  if (handler) {
    ComPtr<ICoreWebView2AddScriptToExecuteOnDocumentCreatedCompletedHandler> done(handler);
    context_.mailbox->post([done, id] { done->Invoke(S_OK, to_wide(id).c_str()); });
  }
  return S_OK;
}

HRESULT FakeCoreWebView::ExecuteScript(LPCWSTR script, ICoreWebView2ExecuteScriptCompletedHandler* handler) {
  if (HRESULT failure = S_OK; !usable("ExecuteScript", failure)) return failure;
  if (!script) return E_INVALIDARG;
  context_.journal->change([&](JournalData& data) {
    auto& webview = data.webviews.at(index_);
    webview.calls.emplace_back("ExecuteScript");
    webview.executed_scripts.push_back(text_of(script));
  });
  if (handler) {
    ComPtr<ICoreWebView2ExecuteScriptCompletedHandler> done(handler);
    context_.mailbox->post([done] { done->Invoke(S_OK, L"null"); });
  }
  return S_OK;
}

HRESULT FakeCoreWebView::add_WebMessageReceived(ICoreWebView2WebMessageReceivedEventHandler* handler,
                                                EventRegistrationToken* token) {
  if (HRESULT failure = S_OK; !usable("add_WebMessageReceived", failure)) return failure;
  record("add_WebMessageReceived");
  return web_message_received_.add(handler, token);
}

HRESULT FakeCoreWebView::remove_WebMessageReceived(EventRegistrationToken token) {
  if (HRESULT failure = S_OK; !usable("remove_WebMessageReceived", failure)) return failure;
  record("remove_WebMessageReceived");
  return web_message_received_.remove(token);
}

HRESULT FakeCoreWebView::OpenDevToolsWindow() {
  if (HRESULT failure = S_OK; !usable("OpenDevToolsWindow", failure)) return failure;
  record("OpenDevToolsWindow");
  return S_OK;
}

HRESULT FakeCoreWebView::add_WebResourceRequested(ICoreWebView2WebResourceRequestedEventHandler* handler,
                                                  EventRegistrationToken* token) {
  if (HRESULT failure = S_OK; !usable("add_WebResourceRequested", failure)) return failure;
  record("add_WebResourceRequested");
  return web_resource_requested_.add(handler, token);
}

HRESULT FakeCoreWebView::remove_WebResourceRequested(EventRegistrationToken token) {
  if (HRESULT failure = S_OK; !usable("remove_WebResourceRequested", failure)) return failure;
  record("remove_WebResourceRequested");
  return web_resource_requested_.remove(token);
}

HRESULT FakeCoreWebView::AddWebResourceRequestedFilter(const LPCWSTR uri,
                                                       const COREWEBVIEW2_WEB_RESOURCE_CONTEXT context) {
  if (HRESULT failure = S_OK; !usable("AddWebResourceRequestedFilter", failure)) return failure;
  if (!uri) return E_INVALIDARG;
  ResourceFilter filter{text_of(uri), context};
  context_.journal->change([&](JournalData& data) {
    auto& webview = data.webviews.at(index_);
    webview.calls.push_back("AddWebResourceRequestedFilter " + filter.uri + " " + context_name(context));
    webview.filters.push_back(std::move(filter));
  });
  return S_OK;
}

HRESULT FakeCoreWebView::add_FrameCreated(ICoreWebView2FrameCreatedEventHandler* handler,
                                          EventRegistrationToken* token) {
  if (HRESULT failure = S_OK; !usable("add_FrameCreated", failure)) return failure;
  record("add_FrameCreated");
  return frame_created_.add(handler, token);
}

HRESULT FakeCoreWebView::remove_FrameCreated(EventRegistrationToken token) {
  if (HRESULT failure = S_OK; !usable("remove_FrameCreated", failure)) return failure;
  record("remove_FrameCreated");
  return frame_created_.remove(token);
}

HRESULT FakeCoreWebView::add_NewWindowRequested(ICoreWebView2NewWindowRequestedEventHandler* handler,
                                                EventRegistrationToken* token) {
  if (HRESULT failure = S_OK; !usable("add_NewWindowRequested", failure)) return failure;
  record("add_NewWindowRequested");
  return new_window_requested_.add(handler, token);
}

HRESULT FakeCoreWebView::remove_NewWindowRequested(EventRegistrationToken token) {
  if (HRESULT failure = S_OK; !usable("remove_NewWindowRequested", failure)) return failure;
  record("remove_NewWindowRequested");
  return new_window_requested_.remove(token);
}

}  // namespace orvanta::windows_backend::webview2_double
