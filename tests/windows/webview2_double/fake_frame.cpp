/*
 * Plays a child frame that records what the host calls on it and raises events when the driver
 * moves it along. A navigation has two steps: begin_navigation stores the URL and number, and
 * commit_navigation puts the URL in the journal and raises ContentLoading. The state between them
 * decides whether ExecuteScript files a script as executed or unrun. Two flags, destroyed_ and
 * closed_, end the frame's life and are checked before events and most host calls. The frame's
 * journal record, found by web view and frame index, holds its current URL, calls and scripts.
 */
#include "fake_frame.h"

#include "com_text.h"
#include "fake_event_args.h"

namespace orvanta::windows_backend::webview2_double {

// The earlier versions are bases of ICoreWebView2Frame7 in a single line, so one pointer serves
// them all. Other ids, and a null out, go to the base class.
HRESULT FakeFrame::QueryInterface(REFIID id, void** out) {
  static const IID* const kEarlierVersions[] = {&IID_ICoreWebView2Frame,  &IID_ICoreWebView2Frame2,
                                                &IID_ICoreWebView2Frame3, &IID_ICoreWebView2Frame4,
                                                &IID_ICoreWebView2Frame5, &IID_ICoreWebView2Frame6};
  for (const IID* version : kEarlierVersions) {
    if (out && id == *version) {
      *out = static_cast<ICoreWebView2Frame7*>(this);
      AddRef();
      return S_OK;
    }
  }
  return FrameLaterVersions::QueryInterface(id, out);
}

// Writes failure only when it returns false, and usable keeps to the same rule.
bool FakeFrame::may_remove(const char* method, HRESULT& failure) {
  if (context_.on_own_thread(method)) return true;
  failure = RPC_E_WRONG_THREAD;
  return false;
}

// The thread check comes first, so a call from the wrong thread returns before the two flags are
// read. If both flags are set, the misuse text names Close.
bool FakeFrame::usable(const char* method, HRESULT& failure) {
  if (!may_remove(method, failure)) return false;
  if (closed_ || destroyed_) {
    context_.journal->misuse(std::string(method) + (closed_ ? " called after Close" : " called on a destroyed frame"));
    failure = HRESULT_FROM_WIN32(ERROR_INVALID_STATE);
    return false;
  }
  return true;
}

void FakeFrame::record(std::string call) { context_.journal->record_frame(webview_, index_, std::move(call)); }

bool FakeFrame::begin_navigation(const std::string& url, std::uint64_t navigation) {
  if (closed_ || destroyed_) return false;
  // The state is set before the event is raised, so a script run from a NavigationStarting handler
  // already counts as unrun. A second begin before the commit replaces the pending URL and number.
  loading_ = true;
  pending_url_ = url;
  pending_navigation_ = navigation;
  navigation_starting_.raise(static_cast<ICoreWebView2Frame*>(this),
                             make_com<FakeNavigationStartingEventArgs>(url, navigation).Get());
  return true;
}

bool FakeFrame::commit_navigation() {
  // loading_ starts out true, so it alone would let a new frame commit with nothing begun; the
  // number 0 marks that case. Navigation numbers must therefore not be 0. After begin with 5, one
  // commit succeeds and a second returns false, as loading_ is off by then.
  if (closed_ || destroyed_ || !loading_ || pending_navigation_ == 0) return false;
  // Loading ends and the URL is stored before the event, so a ContentLoading handler can run
  // scripts and the journal already names the new document.
  loading_ = false;
  context_.journal->change([&](JournalData& data) { data.webviews.at(webview_).frames.at(index_).url = pending_url_; });
  content_loading_.raise(static_cast<ICoreWebView2Frame*>(this),
                         make_com<FakeContentLoadingEventArgs>(pending_navigation_).Get());
  return true;
}

void FakeFrame::raise_child_created(ICoreWebView2Frame* child) {
  if (closed_ || destroyed_) return;
  child_created_.raise(static_cast<ICoreWebView2Frame*>(this),
                       make_com<FakeFrameCreatedEventArgs>(ComPtr<ICoreWebView2Frame>(child)).Get());
}

bool FakeFrame::raise_web_message(const std::string& text) {
  if (closed_ || destroyed_) return false;
  // The source is the last committed URL. Between begin and commit that is still the old
  // document's, because the pending URL is not in the journal yet.
  const std::string source =
      context_.journal->read([&](const JournalData& data) { return data.webviews.at(webview_).frames.at(index_).url; });
  context_.raise_in_handlers("frame's WebMessageReceived", [&] {
    web_message_received_.raise(static_cast<ICoreWebView2Frame*>(this),
                                make_com<FakeWebMessageReceivedEventArgs>(source, text).Get());
  });
  return true;
}

bool FakeFrame::destroy() {
  // A repeated call stops here, so Destroyed is raised at most once.
  if (closed_ || destroyed_) return false;
  // As in the runtime, the frame counts as destroyed while its Destroyed handlers run.
  destroyed_ = true;
  context_.journal->change([&](JournalData& data) { data.webviews.at(webview_).frames.at(index_).destroyed = true; });
  // The handlers are cleared only after this, or Destroyed would reach nobody. The event has no
  // arguments, hence the null.
  destroyed_handlers_.raise(static_cast<ICoreWebView2Frame*>(this), static_cast<IUnknown*>(nullptr));
  navigation_starting_.clear();
  content_loading_.clear();
  web_message_received_.clear();
  destroyed_handlers_.clear();
  child_created_.clear();
  return true;
}

// Has no guard, so it may be repeated or follow destroy. It leaves the journal's destroyed mark as
// it was.
void FakeFrame::close() {
  closed_ = true;
  navigation_starting_.clear();
  content_loading_.clear();
  web_message_received_.clear();
  destroyed_handlers_.clear();
  child_created_.clear();
}

HRESULT FakeFrame::get_Name(LPWSTR* name) {
  // The pointer is checked before the frame's state, so a null here gives E_POINTER and no misuse
  // entry, even on a destroyed frame.
  if (!name) return E_POINTER;
  if (HRESULT failure = S_OK; !usable("get_Name", failure)) return failure;
  return give_text(name_, name);
}

HRESULT FakeFrame::add_Destroyed(ICoreWebView2FrameDestroyedEventHandler* handler, EventRegistrationToken* token) {
  // The list passed here must be the one remove_Destroyed uses, since a token belongs to the list
  // that issued it; the other pairs below follow the same pattern.
  return subscribe("add_Destroyed", destroyed_handlers_, handler, token);
}

HRESULT FakeFrame::remove_Destroyed(EventRegistrationToken token) {
  return unsubscribe("remove_Destroyed", destroyed_handlers_, token);
}

HRESULT FakeFrame::add_NavigationStarting(ICoreWebView2FrameNavigationStartingEventHandler* handler,
                                          EventRegistrationToken* token) {
  return subscribe("add_NavigationStarting", navigation_starting_, handler, token);
}

HRESULT FakeFrame::remove_NavigationStarting(EventRegistrationToken token) {
  return unsubscribe("remove_NavigationStarting", navigation_starting_, token);
}

HRESULT FakeFrame::add_ContentLoading(ICoreWebView2FrameContentLoadingEventHandler* handler,
                                      EventRegistrationToken* token) {
  return subscribe("add_ContentLoading", content_loading_, handler, token);
}

HRESULT FakeFrame::remove_ContentLoading(EventRegistrationToken token) {
  return unsubscribe("remove_ContentLoading", content_loading_, token);
}

HRESULT FakeFrame::add_WebMessageReceived(ICoreWebView2FrameWebMessageReceivedEventHandler* handler,
                                          EventRegistrationToken* token) {
  return subscribe("add_WebMessageReceived", web_message_received_, handler, token);
}

HRESULT FakeFrame::remove_WebMessageReceived(EventRegistrationToken token) {
  return unsubscribe("remove_WebMessageReceived", web_message_received_, token);
}

HRESULT FakeFrame::ExecuteScript(LPCWSTR script, ICoreWebView2ExecuteScriptCompletedHandler* handler) {
  // Here the state comes before the argument: a null script on a closed frame is a misuse, not
  // E_INVALIDARG.
  if (HRESULT failure = S_OK; !usable("ExecuteScript", failure)) return failure;
  if (!script) return E_INVALIDARG;
  // Before the frame's ContentLoading the script does not run, yet the call completes with S_OK
  // and "null" as if it had (icorewebview2frame2#executescript).
  context_.journal->change([&](JournalData& data) {
    auto& frame = data.webviews.at(webview_).frames.at(index_);
    // The call is noted in both cases; only the list that receives the script's text depends on
    // loading_.
    frame.calls.emplace_back("ExecuteScript");
    (loading_ ? frame.unrun_scripts : frame.executed_scripts).push_back(text_of(script));
  });
  // The handler is optional. When given, it is kept alive by the posted task, and its result is
  // "null" whatever the script was.
  if (handler) {
    ComPtr<ICoreWebView2ExecuteScriptCompletedHandler> done(handler);
    context_.mailbox->post([done] { done->Invoke(S_OK, L"null"); });
  }
  return S_OK;
}

HRESULT FakeFrame::add_FrameCreated(ICoreWebView2FrameChildFrameCreatedEventHandler* handler,
                                    EventRegistrationToken* token) {
  return subscribe("add_FrameCreated", child_created_, handler, token);
}

HRESULT FakeFrame::remove_FrameCreated(EventRegistrationToken token) {
  return unsubscribe("remove_FrameCreated", child_created_, token);
}

}  // namespace orvanta::windows_backend::webview2_double
