/*
 * Plays the WebView2 core object for tests with no browser behind it. Backend calls are checked,
 * written to the shared journal under this web view's index, and completed later through the
 * mailbox; the test driver plays the page by calling the functions that raise events. Both sides
 * meet in the journal, which holds the source, filters, settings and frames that later decisions
 * read back. A navigation is always begun before it is committed, and pending_url_ marks the time
 * between. Once closed_ is set, the driver's functions do nothing and report failure where they
 * return a result.
 */
#include "fake_core_webview.h"

#include <algorithm>
#include <string_view>

#include "com_text.h"
#include "fake_event_args.h"
#include "fake_web_resource.h"
#include "platform/os/win32/wide_text.h"

namespace orvanta::windows_backend::webview2_double {
namespace {

// Scheme, host and port of a URL, as written.
std::string_view origin_of(std::string_view url) {
  const auto scheme_end = url.find("://");
  if (scheme_end == std::string_view::npos) return url;
  return url.substr(0, url.find_first_of("/?#", scheme_end + 3));
}

}  // namespace

// settings_ is built from the member context_, not from the parameter, which has been moved from
// by then. This depends on context_ being declared before settings_.
FakeCoreWebView::FakeCoreWebView(DoubleContext context, std::size_t index)
    : context_(std::move(context)), index_(index), settings_(make_com<FakeSettings>(context_, index)) {}

HRESULT FakeCoreWebView::QueryInterface(REFIID id, void** out) {
  // ICoreWebView2_22 is left out on purpose: its answer depends on the journal and is decided
  // below.
  static const IID* const kEarlierVersions[] = {
      &IID_ICoreWebView2,    &IID_ICoreWebView2_2,  &IID_ICoreWebView2_3,  &IID_ICoreWebView2_4,
      &IID_ICoreWebView2_5,  &IID_ICoreWebView2_6,  &IID_ICoreWebView2_7,  &IID_ICoreWebView2_8,
      &IID_ICoreWebView2_9,  &IID_ICoreWebView2_10, &IID_ICoreWebView2_11, &IID_ICoreWebView2_12,
      &IID_ICoreWebView2_13, &IID_ICoreWebView2_14, &IID_ICoreWebView2_15, &IID_ICoreWebView2_16,
      &IID_ICoreWebView2_17, &IID_ICoreWebView2_18, &IID_ICoreWebView2_19, &IID_ICoreWebView2_20,
      &IID_ICoreWebView2_21};
  for (const IID* version : kEarlierVersions) {
    // The interfaces form one line of inheritance, so a single pointer to the latest serves for
    // each earlier one.
    if (out && id == *version) {
      *out = static_cast<ICoreWebView2_22*>(this);
      // By COM's rule the caller receives a reference of its own and will release it.
      AddRef();
      return S_OK;
    }
  }
  // A test can play a runtime without source-kind filters. Only this interface is then denied,
  // while the earlier ones were already answered above, so the backend can fall back to
  // AddWebResourceRequestedFilter. The check has to precede the base class's answer.
  if (out && id == IID_ICoreWebView2_22 &&
      context_.journal->read([](const JournalData& data) { return data.without_source_filters; })) {
    *out = nullptr;
    return E_NOINTERFACE;
  }
  return WebViewLaterVersions::QueryInterface(id, out);
}

// failure has a meaning only when the result is false; callers return it unchanged.
bool FakeCoreWebView::usable(const char* method, HRESULT& failure) {
  return context_.usable(method, closed_, failure);
}

void FakeCoreWebView::record(std::string call) { context_.journal->record(index_, std::move(call)); }

// Both halves run in one turn, unlike Navigate, so no posted work comes between them. Should a
// NavigationStarting handler close the web view, commit_navigation sees closed_ and stops.
void FakeCoreWebView::begin_document(const std::string& url) {
  begin_navigation(url);
  commit_navigation();
}

// The events of one navigation come in this order (icorewebview2#add_navigationstarting, the
// navigation events of concepts/navigation-events).
void FakeCoreWebView::begin_navigation(const std::string& url) {
  if (closed_) return;
  ++last_navigation_;
  // Set before the event is raised, so a script executed from inside a NavigationStarting handler
  // is already counted for the new document. A second begin before the commit replaces the
  // address, and the first one is never committed.
  pending_url_ = url;
  // The event is noted whether or not a handler is subscribed, so a test can check the order
  // without one.
  context_.journal->change([&](JournalData& data) { data.webviews.at(index_).navigation_events.push_back("NavigationStarting"); });
  context_.raise_in_handlers("NavigationStarting", [&] {
    navigation_starting_.raise(this, make_com<FakeNavigationStartingEventArgs>(url, last_navigation_).Get());
  });
}

bool FakeCoreWebView::commit_navigation() {
  if (closed_ || !pending_url_) return false;
  // Emptied before the first event: from here ExecuteScript counts for webview.source, and a
  // second commit returns false.
  const std::string url = *std::exchange(pending_url_, std::nullopt);
  // One local copy, so the events below that carry a number agree with each other whatever a
  // handler sets off.
  const std::uint64_t navigation = last_navigation_;
  const auto note = [&](const char* event) {
    context_.journal->change([&](JournalData& data) { data.webviews.at(index_).navigation_events.push_back(event); });
  };
  // The source changes before SourceChanged is raised, so a handler that calls get_Source reads
  // the new address.
  context_.journal->change([&](JournalData& data) { data.webviews.at(index_).source = url; });
  note("SourceChanged");
  source_changed_.raise(this, make_com<FakeSourceChangedEventArgs>().Get());
  note("ContentLoading");
  context_.raise_in_handlers("ContentLoading", [&] {
    content_loading_.raise(this, make_com<FakeContentLoadingEventArgs>(navigation).Get());
  });
  note("HistoryChanged");
  // This event has no arguments; the cast gives the null the pointer type the handler takes.
  history_changed_.raise(this, static_cast<IUnknown*>(nullptr));
  note("DOMContentLoaded");
  dom_content_loaded_.raise(this, make_com<FakeDOMContentLoadedEventArgs>(navigation).Get());
  note("NavigationCompleted");
  navigation_completed_.raise(this, make_com<FakeNavigationCompletedEventArgs>(navigation).Get());
  // Counted last, so a test that waits for this number finds the events of the navigation already
  // in the journal.
  context_.journal->change([&](JournalData& data) { ++data.webviews.at(index_).documents_started; });
  return true;
}

// False has two causes: no filter took the request, or one did but no handler is subscribed. The
// journal tells them apart, since raised is set only in the second case.
bool FakeCoreWebView::raise_web_resource_requested(const PageRequest& request, std::uint64_t number) {
  if (!takes_request(request)) return false;
  // Raised is known at once, so a test that times out still learns whether the backend was asked.
  context_.journal->change([&](JournalData& data) {
    data.requests[number].response.raised = true;
    // A count beside the flag: offering the same request number again adds one more.
    ++data.requests[number].response.raised_on;
  });
  if (web_resource_requested_.empty()) return false;
  auto arguments = make_com<FakeWebResourceRequestedEventArgs>(
      context_, number,
      make_com<FakeWebResourceRequest>(request.url, request.method, request.headers, request.body),
      request.context);
  context_.raise_in_handlers("WebResourceRequested", [&] { web_resource_requested_.raise(this, arguments.Get()); });
  // Must follow the raise. The runtime looks for a response once the handlers have returned,
  // unless one of them took a deferral, and this call marks that moment.
  arguments->handlers_returned();
  return true;
}

// Everything is decided inside one journal read, so the filters, the frames and the source belong
// to the same state.
bool FakeCoreWebView::takes_request(const PageRequest& request) const {
  return !closed_ && context_.journal->read([&](const JournalData& data) {
    const WebViewRecord& webview = data.webviews.at(index_);
    // The older AddWebResourceRequestedFilter misses the requests of a frame of another origin than
    // the page's (icorewebview2_22); they go to the network.
    if (data.without_source_filters && request.frame && *request.frame < webview.frames.size() &&
        origin_of(webview.frames[*request.frame].url) != origin_of(webview.source)) {
      return false;
    }
    const auto& filters = webview.filters;
    // One matching filter is enough; with no filters the answer is false.
    return std::any_of(filters.begin(), filters.end(), [&](const ResourceFilter& filter) {
      return filter.matches(request.url, request.context, request.source_kind);
    });
  });
}

bool FakeCoreWebView::web_messages_enabled() const {
  return context_.journal->read([&](const JournalData& data) {
    const auto& settings = data.webviews.at(index_).settings;
    // A setting the backend never wrote is absent, and the runtime's default for this one is on.
    const auto found = settings.find("IsWebMessageEnabled");
    return found == settings.end() || found->second;
  });
}

// True means the event was raised, not that anyone listened, unlike raise_web_resource_requested.
bool FakeCoreWebView::raise_web_message(const std::string& text, const std::string& source, bool as_string) {
  if (closed_ || !web_messages_enabled()) return false;
  context_.raise_in_handlers("WebMessageReceived", [&] {
    web_message_received_.raise(this, make_com<FakeWebMessageReceivedEventArgs>(source, text, as_string).Get());
  });
  return true;
}

// The pointer is borrowed: frames_ keeps the reference. A destroyed frame is still returned, so
// callers rely on live() or on the frame's own refusal.
FakeFrame* FakeCoreWebView::frame_at(std::size_t frame) const {
  return frame < frames_.size() ? frames_[frame].Get() : nullptr;
}

// ICoreWebView2_4's FrameCreated tells of top-level iframes only; a frame inside a frame is told
// of by its parent's ICoreWebView2Frame7::add_FrameCreated (concepts/frames; feedback tracker
// #3216, #2836).
std::optional<std::size_t> FakeCoreWebView::add_frame(const std::string& name, const std::string& url,
                                                      std::optional<std::size_t> parent) {
  if (closed_) return std::nullopt;
  FakeFrame* parent_frame = parent ? frame_at(*parent) : nullptr;
  // An unknown or destroyed parent is refused before anything is written, so a failed call leaves
  // no record behind.
  if (parent && (!parent_frame || !parent_frame->live())) return std::nullopt;
  // The journal's list and frames_ grow together, one entry each, so this index names the same
  // frame in both. Adding to one alone would shift every later frame.
  const std::size_t frame = frames_.size();
  context_.journal->change([&](JournalData& data) {
    FrameRecord record;
    record.name = name;
    record.parent = parent;
    data.webviews.at(index_).frames.push_back(std::move(record));
  });
  frames_.push_back(make_com<FakeFrame>(context_, index_, frame, name));
  // parent_frame points at the frame object, not into the vector, so it stays valid when push_back
  // moves the elements.
  if (parent_frame) {
    parent_frame->raise_child_created(frames_.back().Get());
  } else {
    frame_created_.raise(this, make_com<FakeFrameCreatedEventArgs>(frames_.back()).Get());
  }
  // Comes after FrameCreated, so a handler can subscribe to the new frame in time for its first
  // navigation. The index is returned whatever becomes of this document.
  begin_frame_document(frame, url);
  return frame;
}

bool FakeCoreWebView::begin_frame_document(std::size_t frame, const std::string& url) {
  // The commit is tried only when the frame accepted the beginning.
  return begin_frame_navigation(frame, url) && commit_frame_navigation(frame);
}

bool FakeCoreWebView::begin_frame_navigation(std::size_t frame, const std::string& url) {
  FakeFrame* found = frame_at(frame);
  // Page and frame navigations draw on one counter. An unknown index uses up no number, but a
  // frame that refuses does.
  return found && found->begin_navigation(url, ++last_navigation_);
}

bool FakeCoreWebView::commit_frame_navigation(std::size_t frame) {
  FakeFrame* found = frame_at(frame);
  return found && found->commit_navigation();
}

bool FakeCoreWebView::raise_frame_message(std::size_t frame, const std::string& text) {
  FakeFrame* found = frame_at(frame);
  // Web messages are switched on or off for the whole web view, so the check is made here before
  // the frame is asked.
  return found && web_messages_enabled() && found->raise_web_message(text);
}

bool FakeCoreWebView::destroy_frame(std::size_t frame) {
  FakeFrame* found = frame_at(frame);
  // The entry stays in frames_, so the indexes of the other frames do not move.
  return found && found->destroy();
}

void FakeCoreWebView::raise_process_failed(COREWEBVIEW2_PROCESS_FAILED_KIND kind) {
  if (closed_) return;
  // Written before the event, so the handlers already run with the browser process gone. Other
  // kinds of failure leave the flag alone.
  if (kind == COREWEBVIEW2_PROCESS_FAILED_KIND_BROWSER_PROCESS_EXITED) {
    context_.journal->change([](JournalData& data) { data.browser_exited = true; });
  }
  context_.raise_in_handlers("ProcessFailed",
                             [&] { process_failed_.raise(this, make_com<FakeProcessFailedEventArgs>(kind).Get()); });
}

bool FakeCoreWebView::request_new_window(const std::string& uri, bool user_initiated) {
  if (closed_) return false;
  const auto args = make_com<FakeNewWindowRequestedEventArgs>(uri, user_initiated);
  new_window_requested_.raise(this, args.Get());
  // Read after the raise, because the handlers leave their answer in the arguments. Marking the
  // request handled or giving a window each counts as taken; a handler that only looks leaves the
  // address in unprepared_popups.
  const bool taken = args->handled() || args->new_window_given();
  context_.journal->change([&](JournalData& data) {
    auto& webview = data.webviews.at(index_);
    (taken ? webview.refused_popups : webview.unprepared_popups).push_back(uri);
  });
  return true;
}

void FakeCoreWebView::close() {
  // Set first: letting go of a handler can run its owner's code, and a call back into the web view
  // is then refused. Navigations still in the mailbox also stop at this flag. An event added to
  // the class needs its clear() below.
  closed_ = true;
  navigation_starting_.clear();
  source_changed_.clear();
  history_changed_.clear();
  dom_content_loaded_.clear();
  process_failed_.clear();
  new_window_requested_.clear();
  content_loading_.clear();
  navigation_completed_.clear();
  web_resource_requested_.clear();
  web_message_received_.clear();
  frame_created_.clear();
  for (const auto& frame : frames_) frame->close();
}

// The pointer is checked before the state, so null gives E_POINTER even after close. The temporary
// ComPtr adds a reference and Detach passes it to the caller.
HRESULT FakeCoreWebView::get_Settings(ICoreWebView2Settings** settings) {
  if (!settings) return E_POINTER;
  if (HRESULT failure = S_OK; !usable("get_Settings", failure)) return failure;
  *settings = ComPtr<ICoreWebView2Settings>(settings_).Detach();
  return S_OK;
}

// Between the two halves of a navigation this is still the old address, since only
// commit_navigation writes it.
HRESULT FakeCoreWebView::get_Source(LPWSTR* uri) {
  if (!uri) return E_POINTER;
  if (HRESULT failure = S_OK; !usable("get_Source", failure)) return failure;
  return give_text(context_.journal->read([&](const JournalData& data) { return data.webviews.at(index_).source; }),
                   uri);
}

HRESULT FakeCoreWebView::Navigate(LPCWSTR uri) {
  if (HRESULT failure = S_OK; !usable("Navigate", failure)) return failure;
  // An empty address is refused like a null one, and neither is recorded as a call.
  if (!uri || !*uri) return E_INVALIDARG;
  std::string url = text_of(uri);
  record("Navigate " + url);
  // Navigate only starts a navigation: its events come later, each part in a turn of its own.
  ComPtr<FakeCoreWebView> self(this);
  // self keeps the web view alive until the tasks have run. Two calls in one turn, to A and then
  // B, run in posting order as begin A, begin B, commit, commit: the first commit loads B, the
  // second finds nothing pending and returns false.
  context_.mailbox->post([self, url] {
    self->begin_navigation(url);
    self->context_.mailbox->post([self] { self->commit_navigation(); });
  });
  return S_OK;
}

HRESULT FakeCoreWebView::add_ContentLoading(ICoreWebView2ContentLoadingEventHandler* handler,
                                            EventRegistrationToken* token) {
  // The add_ and remove_ functions here all pass their own name and their event's list. Both of a
  // pair must name the same list, or a token would be looked up where it was never given out.
  return subscribe("add_ContentLoading", content_loading_, handler, token);
}

HRESULT FakeCoreWebView::remove_ContentLoading(EventRegistrationToken token) {
  return unsubscribe("remove_ContentLoading", content_loading_, token);
}

HRESULT FakeCoreWebView::add_NavigationCompleted(ICoreWebView2NavigationCompletedEventHandler* handler,
                                                 EventRegistrationToken* token) {
  return subscribe("add_NavigationCompleted", navigation_completed_, handler, token);
}

HRESULT FakeCoreWebView::remove_NavigationCompleted(EventRegistrationToken token) {
  return unsubscribe("remove_NavigationCompleted", navigation_completed_, token);
}

HRESULT FakeCoreWebView::AddScriptToExecuteOnDocumentCreated(
    LPCWSTR script, ICoreWebView2AddScriptToExecuteOnDocumentCreatedCompletedHandler* handler) {
  // The script is only written down, not run. Its text goes to document_scripts in the order
  // added, while calls receives the bare name.
  if (HRESULT failure = S_OK; !usable("AddScriptToExecuteOnDocumentCreated", failure)) return failure;
  if (!script) return E_INVALIDARG;
  context_.journal->change([&](JournalData& data) {
    auto& webview = data.webviews.at(index_);
    webview.calls.emplace_back("AddScriptToExecuteOnDocumentCreated");
    webview.document_scripts.push_back(text_of(script));
  });
  // Ids run "1", "2", "3" and are used up even when no handler asks for them.
  const std::string id = std::to_string(++last_script_id_);
  if (handler) {
    // The handler is optional. The ComPtr holds it until the posted turn, since the caller may
    // release its own reference as soon as this call returns.
    ComPtr<ICoreWebView2AddScriptToExecuteOnDocumentCreatedCompletedHandler> done(handler);
    context_.mailbox->post([done, id] { done->Invoke(S_OK, to_wide(id).c_str()); });
  }
  return S_OK;
}

HRESULT FakeCoreWebView::ExecuteScript(LPCWSTR script, ICoreWebView2ExecuteScriptCompletedHandler* handler) {
  if (HRESULT failure = S_OK; !usable("ExecuteScript", failure)) return failure;
  if (!script) return E_INVALIDARG;
  // A script executed once NavigationStarting has been raised runs in the new document
  // (icorewebview2#executescript).
  context_.journal->change([&](JournalData& data) {
    // executed_scripts and script_documents are parallel lists: entry n of one belongs to entry n
    // of the other, so both must be written together. With the page at /a and a navigation to /b
    // begun, the script is booked under /b; before the begin it would have been /a.
    auto& webview = data.webviews.at(index_);
    webview.calls.emplace_back("ExecuteScript");
    webview.executed_scripts.push_back(text_of(script));
    webview.script_documents.push_back(pending_url_ ? *pending_url_ : webview.source);
  });
  if (handler) {
    ComPtr<ICoreWebView2ExecuteScriptCompletedHandler> done(handler);
    // Results are given as JSON text, and "null" is what a script without a value yields.
    context_.mailbox->post([done] { done->Invoke(S_OK, L"null"); });
  }
  return S_OK;
}

HRESULT FakeCoreWebView::add_WebMessageReceived(ICoreWebView2WebMessageReceivedEventHandler* handler,
                                                EventRegistrationToken* token) {
  return subscribe("add_WebMessageReceived", web_message_received_, handler, token);
}

HRESULT FakeCoreWebView::remove_WebMessageReceived(EventRegistrationToken token) {
  return unsubscribe("remove_WebMessageReceived", web_message_received_, token);
}

HRESULT FakeCoreWebView::OpenDevToolsWindow() {
  if (HRESULT failure = S_OK; !usable("OpenDevToolsWindow", failure)) return failure;
  record("OpenDevToolsWindow");
  return S_OK;
}

HRESULT FakeCoreWebView::add_WebResourceRequested(ICoreWebView2WebResourceRequestedEventHandler* handler,
                                                  EventRegistrationToken* token) {
  return subscribe("add_WebResourceRequested", web_resource_requested_, handler, token);
}

HRESULT FakeCoreWebView::remove_WebResourceRequested(EventRegistrationToken token) {
  return unsubscribe("remove_WebResourceRequested", web_resource_requested_, token);
}

HRESULT FakeCoreWebView::AddWebResourceRequestedFilter(const LPCWSTR uri,
                                                       const COREWEBVIEW2_WEB_RESOURCE_CONTEXT context) {
  if (HRESULT failure = S_OK; !usable("AddWebResourceRequestedFilter", failure)) return failure;
  if (!uri) return E_INVALIDARG;
  const std::string text = text_of(uri);
  // This older call names no source kinds, so the filter is stored for documents only.
  return add_filter(text, context, COREWEBVIEW2_WEB_RESOURCE_REQUEST_SOURCE_KINDS_DOCUMENT,
                    "AddWebResourceRequestedFilter " + text + " " + context_name(context));
}

HRESULT FakeCoreWebView::AddWebResourceRequestedFilterWithRequestSourceKinds(
    LPCWSTR uri, COREWEBVIEW2_WEB_RESOURCE_CONTEXT context, COREWEBVIEW2_WEB_RESOURCE_REQUEST_SOURCE_KINDS kinds) {
  if (HRESULT failure = S_OK; !usable("AddWebResourceRequestedFilterWithRequestSourceKinds", failure)) return failure;
  if (!uri) return E_INVALIDARG;
  const std::string text = text_of(uri);
  // The kinds are added to the recorded text, so a test can tell this call from the older one and
  // see what was asked for.
  return add_filter(text, context, kinds,
                    "AddWebResourceRequestedFilterWithRequestSourceKinds " + text + " " + context_name(context) + " " +
                        source_kinds_name(kinds));
}

// The shared end of both filter calls, which have already checked the state and the address.
// Duplicates are kept, which changes nothing in takes_request, where one match is enough. Filters
// are not tied to a document and remain across navigations.
HRESULT FakeCoreWebView::add_filter(const std::string& uri, COREWEBVIEW2_WEB_RESOURCE_CONTEXT context,
                                    COREWEBVIEW2_WEB_RESOURCE_REQUEST_SOURCE_KINDS kinds, const std::string& call) {
  context_.journal->change([&](JournalData& data) {
    auto& webview = data.webviews.at(index_);
    webview.calls.push_back(call);
    webview.filters.push_back(ResourceFilter{uri, context, kinds});
  });
  return S_OK;
}

HRESULT FakeCoreWebView::add_NavigationStarting(ICoreWebView2NavigationStartingEventHandler* handler, EventRegistrationToken* token) {
  // Navigate raises nothing before it returns, so a handler added right after it in the same turn
  // still hears of that navigation.
  return subscribe("add_NavigationStarting", navigation_starting_, handler, token);
}

HRESULT FakeCoreWebView::remove_NavigationStarting(EventRegistrationToken token) {
  return unsubscribe("remove_NavigationStarting", navigation_starting_, token);
}

HRESULT FakeCoreWebView::add_SourceChanged(ICoreWebView2SourceChangedEventHandler* handler, EventRegistrationToken* token) {
  return subscribe("add_SourceChanged", source_changed_, handler, token);
}

HRESULT FakeCoreWebView::remove_SourceChanged(EventRegistrationToken token) {
  return unsubscribe("remove_SourceChanged", source_changed_, token);
}

HRESULT FakeCoreWebView::add_HistoryChanged(ICoreWebView2HistoryChangedEventHandler* handler, EventRegistrationToken* token) {
  return subscribe("add_HistoryChanged", history_changed_, handler, token);
}

HRESULT FakeCoreWebView::remove_HistoryChanged(EventRegistrationToken token) {
  return unsubscribe("remove_HistoryChanged", history_changed_, token);
}

HRESULT FakeCoreWebView::add_DOMContentLoaded(ICoreWebView2DOMContentLoadedEventHandler* handler, EventRegistrationToken* token) {
  return subscribe("add_DOMContentLoaded", dom_content_loaded_, handler, token);
}

HRESULT FakeCoreWebView::remove_DOMContentLoaded(EventRegistrationToken token) {
  return unsubscribe("remove_DOMContentLoaded", dom_content_loaded_, token);
}

HRESULT FakeCoreWebView::add_FrameCreated(ICoreWebView2FrameCreatedEventHandler* handler,
                                          EventRegistrationToken* token) {
  // Frames made before the handler was added are not told of afterwards; add_frame raises the
  // event once, at creation.
  return subscribe("add_FrameCreated", frame_created_, handler, token);
}

HRESULT FakeCoreWebView::remove_FrameCreated(EventRegistrationToken token) {
  return unsubscribe("remove_FrameCreated", frame_created_, token);
}

HRESULT FakeCoreWebView::add_NewWindowRequested(ICoreWebView2NewWindowRequestedEventHandler* handler,
                                                EventRegistrationToken* token) {
  return subscribe("add_NewWindowRequested", new_window_requested_, handler, token);
}

HRESULT FakeCoreWebView::remove_NewWindowRequested(EventRegistrationToken token) {
  return unsubscribe("remove_NewWindowRequested", new_window_requested_, token);
}

}  // namespace orvanta::windows_backend::webview2_double

namespace orvanta::windows_backend::webview2_double {

HRESULT FakeCoreWebView::add_ProcessFailed(ICoreWebView2ProcessFailedEventHandler* handler,
                                           EventRegistrationToken* token) {
  return subscribe("add_ProcessFailed", process_failed_, handler, token);
}

HRESULT FakeCoreWebView::remove_ProcessFailed(EventRegistrationToken token) {
  return unsubscribe("remove_ProcessFailed", process_failed_, token);
}

// A new renderer loads the current address again: a new document, as a navigation makes one.
HRESULT FakeCoreWebView::Reload() {
  if (HRESULT failure = S_OK; !usable("Reload", failure)) return failure;
  record("Reload");
  // The address is read at the call, not when the turn comes, so a navigation committed in between
  // does not change what is loaded again.
  const std::string url = context_.journal->read([&](const JournalData& data) { return data.webviews.at(index_).source; });
  ComPtr<FakeCoreWebView> self(this);
  // The whole navigation runs in this one turn, so no other posted work sees it half done.
  context_.mailbox->post([self, url] { self->begin_document(url); });
  return S_OK;
}

// icorewebview2_3#trysuspend: only a web view that is not visible can be suspended.
HRESULT FakeCoreWebView::TrySuspend(ICoreWebView2TrySuspendCompletedHandler* handler) {
  if (HRESULT failure = S_OK; !usable("TrySuspend", failure)) return failure;
  const bool visible = context_.journal->read([&](const JournalData& data) { return data.webviews.at(index_).visible; });
  // The refusal is immediate: the misuse is noted, the call is not recorded and the handler is
  // never invoked. ERROR_INVALID_STATE is 5023, or 0x139F, so the caller gets 0x8007139F.
  if (visible) {
    context_.journal->misuse("TrySuspend on a visible web view");
    return HRESULT_FROM_WIN32(ERROR_INVALID_STATE);
  }
  record("TrySuspend");
  if (handler) {
    ComPtr<ICoreWebView2TrySuspendCompletedHandler> done(handler);
    // TRUE reports that the suspension succeeded; it arrives in a later turn, as the other
    // completions do.
    context_.mailbox->post([done] { done->Invoke(S_OK, TRUE); });
  }
  return S_OK;
}

// No suspended state is kept, so this succeeds without an earlier TrySuspend; a test reads the
// order of the two from the recorded calls.
HRESULT FakeCoreWebView::Resume() {
  if (HRESULT failure = S_OK; !usable("Resume", failure)) return failure;
  record("Resume");
  return S_OK;
}

}  // namespace orvanta::windows_backend::webview2_double
