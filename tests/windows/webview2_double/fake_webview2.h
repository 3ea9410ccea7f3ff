#pragma once
// A stand-in for the WebView2 runtime, for proving the Windows backend where no runtime exists.
// The backend receives it as its WebView2Provider (WindowsHooks::webview2); a test keeps a
// shared_ptr to it and drives it from the test's own thread while the program's main thread runs
// its message loop.
//
// The fakes answer only what the backend calls (every other method E_NOTIMPL, every other
// interface E_NOINTERFACE, among them ICoreWebView2Environment10 and ICoreWebView2Controller4, so
// the backend's fallbacks run). The web view answers up to ICoreWebView2_22 (filters by request
// source kind; a worker's request is raised on every web view of the user-data folder whose filter
// takes its kind), ICoreWebView2_4 for its child frames (FrameCreated, top-level iframes only),
// each an ICoreWebView2Frame7 with its name, Destroyed, NavigationStarting, ContentLoading,
// WebMessageReceived, ExecuteScript (before the frame's ContentLoading it runs nothing and still
// completes with "null") and FrameCreated for the frames inside it. The main frame raises
// NavigationStarting, SourceChanged, ContentLoading, HistoryChanged, DOMContentLoaded and
// NavigationCompleted in that order; a script executed after NavigationStarting is recorded as run
// in the new document (script_documents()). As the
// runtime does, they belong to the thread that called create_environment, complete every
// asynchronous call later from that thread's message loop (never inside the call), and hand out
// strings the caller frees with CoTaskMemFree. What the runtime does beyond the calls, each from
// Microsoft's reference (the sources are named beside each behaviour):
//   - a controller puts the runtime's windows into its parent ("Chrome_WidgetWin_0" holding the
//     render widget), each with a drop target that hands dropped files to the page; the Win32
//     focus reaches the page only through MoveFocus (fake_browser_windows.h);
//   - an environment on a user-data folder whose browser runs with other options completes with
//     HRESULT_FROM_WIN32(ERROR_INVALID_STATE);
//   - ProcessFailed is raised by fail_process(); after the browser process exited every call is
//     refused, Reload loads the current address again, TrySuspend refuses a visible web view. A call from another thread fails with
// RPC_E_WRONG_THREAD and is written down in misuses(), as are calls after Close, a deferral
// completed twice, a semi-transparent background colour (E_INVALIDARG), create_environment on
// a thread outside a single-threaded apartment, and a frame's calls once it is destroyed (but for
// removing handlers, which a Destroyed handler does). Also written down: a response made with an
// empty reason phrase (feedback tracker #1706), a message loop run inside a handler
// (concepts/threading-model), and a parent window destroyed before its controller was closed,
// which closes the controller as the runtime does (feedback tracker #4206). A message that is not
// a string gives E_INVALIDARG from TryGetWebMessageAsString; on a runtime without ICoreWebView2_22
// a request made by a frame of another origin than the page's misses the filters; a request left
// without a response when its handlers and deferrals are done goes to the network (to_network).
//
// What is recorded, per web view (numbered by the order of CreateCoreWebView2Controller):
//   calls()             every call that changes something, in order: "CreateCoreWebView2Controller",
//                       "AddScriptToExecuteOnDocumentCreated", "AddWebResourceRequestedFilter
//                       <uri> <CONTEXT>", "add_WebResourceRequested" (and the other add_/remove_
//                       of ContentLoading, NavigationCompleted, WebMessageReceived, NewWindowRequested),
//                       "Navigate <uri>", "ExecuteScript", "put_Bounds <left> <top> <right>
//                       <bottom>", "put_IsVisible 0|1", "NotifyParentWindowPositionChanged",
//                       "MoveFocus <REASON>", "put_DefaultBackgroundColor <r> <g> <b> <a>",
//                       "put_<Setting> 0|1", "put_UserAgent <agent>", "OpenDevToolsWindow", "Close"
//   document_scripts(), executed_scripts(), filters() ("<uri> <CONTEXT>"), parent_window(),
//   bounds(), visible(), background_color(), setting("IsScriptEnabled") (nullopt: never put),
//   user_agent(), source(), closed()
//   per child frame (numbered per web view by the order add_frame made them): frame_calls()
//   ("add_/remove_" of NavigationStarting, ContentLoading, WebMessageReceived, Destroyed, and
//   "ExecuteScript"), frame_executed_scripts(), frame_url() (of its current document)
// and per environment: the user-data folder, AdditionalBrowserArguments and Language.
//
// What the driver does, on the web view's thread (each with a time limit; once the program's
// thread has ended they fail at once):
//   request()        a page's request: raises WebResourceRequested only when a filter matches
//                    ('*' any run, '?' one character, over the whole URI; the filter's context
//                    ALL or the request's; FETCH unless the PageRequest says otherwise), then
//                    waits for the response put (after the deferral's Complete when one was
//                    taken) and reads it back through its interfaces: the headers parsed from the
//                    CRLF-separated text in order, the body from the stream's current position.
//                    A request without a body has null content.
//   post_message()   a text the page posted: raises WebMessageReceived (not when the backend
//                    turned IsWebMessageEnabled off).
//   start_document() a new document, as a later navigation by the page: Source changes, then
//                    ContentLoading, then NavigationCompleted. Navigate does the same by itself.
//   add_frame()      the page made a child frame: FrameCreated, then the frame's NavigationStarting
//                    with the URL and its ContentLoading.
//   frame_navigate() a new document in the frame: NavigationStarting, ContentLoading.
//   frame_post_message() a text the frame's current document posted: the frame's
//                    WebMessageReceived (its source is that document's URL; not when the backend
//                    turned IsWebMessageEnabled off). With a next URL, the frame then navigates in
//                    the same turn of the loop, so the sender is gone before anything the handler
//                    posted to the loop (an answer) can run.
//   remove_frame()   the frame left the page: Destroyed, and the frame refuses later calls.
//   request_new_window() the page asked for a window: NewWindowRequested; unless a handler set
//                    Handled or gave a NewWindow, the runtime opens the content in a popup of its
//                    own, with none of the host's scripts, filters or handlers: written down in
//                    unprepared_popups(), the others in refused_popups().
// ExecuteScript (the web view's and a frame's) completes with S_OK and "null";
// AddScriptToExecuteOnDocumentCreated with ids "1", "2", ...; no script runs.

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "fake_file_drag.h"
#include "journal.h"
#include "page_request.h"
#include "platform/engine/webview2/webview2_provider.h"

namespace orvanta::windows_backend::webview2_double {

struct DoubleState;

// The driver of one web view; a copy is as good as the original, and it stays valid after the
// web view or the double's provider is gone (it then reads what was recorded, and acts no more).
class WebViewDriver {
 public:
  std::vector<std::string> calls() const;
  std::vector<std::string> document_scripts() const;
  std::vector<std::string> filters() const;
  std::vector<std::string> executed_scripts() const;
  HWND parent_window() const;
  RECT bounds() const;
  bool visible() const;
  std::optional<COREWEBVIEW2_COLOR> background_color() const;
  std::optional<bool> setting(const std::string& name) const;
  std::optional<std::string> user_agent() const;
  std::string source() const;
  bool closed() const;

  // Whether the web view has started a first document (a navigation completed).
  bool wait_for_navigation(std::chrono::milliseconds timeout) const;
  bool wait_for_call(const std::function<bool(const std::string&)>& match,
                     std::chrono::milliseconds timeout) const;
  bool wait_for_script(const std::function<bool(const std::string&)>& match,
                       std::chrono::milliseconds timeout) const;

  // then, when given, runs on the web view's thread in the same turn, right after the raise.
  RecordedResponse request(const PageRequest& request, std::chrono::milliseconds timeout,
                           const std::function<void()>& then = {}) const;
  RecordedResponse request(std::string method, std::string url, HeaderList headers,
                           std::vector<std::uint8_t> body, std::chrono::milliseconds timeout) const;
  // Whether the message was raised in time.
  bool post_message(const std::string& text, const std::string& source_url,
                    std::chrono::milliseconds timeout = std::chrono::seconds(5)) const;
  // A value the page posted that is not a string (an object, a number), as its JSON.
  bool post_value_message(const std::string& json, const std::string& source_url,
                          std::chrono::milliseconds timeout = std::chrono::seconds(5)) const;
  // Web messages are not ordered with the events that DOM calls cause (icorewebview2#add_webmessagereceived):
  // a text the page posted, and in the same turn of the loop the start of its next navigation
  // (NavigationStarting only), so the navigation has begun before anything the handler posted to
  // the loop (an answer) can run.
  bool post_message_then_navigate(const std::string& text, const std::string& source_url, const std::string& next_url,
                                  std::chrono::milliseconds timeout = std::chrono::seconds(5)) const;
  // Whether the new document was started in time.
  bool start_document(const std::string& url, std::chrono::milliseconds timeout = std::chrono::seconds(5)) const;
  // The same navigation in two parts: NavigationStarting alone, then the rest of its events.
  bool begin_navigation(const std::string& url, std::chrono::milliseconds timeout = std::chrono::seconds(5)) const;
  bool commit_navigation(std::chrono::milliseconds timeout = std::chrono::seconds(5)) const;
  // The main frame's navigation events, in the order raised.
  std::vector<std::string> navigation_events() const;
  // The URL of the document each executed script ran in, in the order of executed_scripts().
  std::vector<std::string> script_documents() const;
  // The page asks for a new window (window.open, a link with a target); whether it was raised in time.
  bool request_new_window(const std::string& uri, bool user_initiated = true,
                          std::chrono::milliseconds timeout = std::chrono::seconds(5)) const;
  // The URIs of windows the runtime opened as its own popups, and of those a handler took.
  std::vector<std::string> unprepared_popups() const;
  std::vector<std::string> refused_popups() const;

  // Child frames. add_frame answers the new frame's index, none when it could not be made in time.
  // The others answer whether the frame (still on the page) did it in time.
  std::optional<std::size_t> add_frame(const std::string& name, const std::string& url,
                                       std::chrono::milliseconds timeout = std::chrono::seconds(5)) const;
  // A frame inside the frame parent, told of by the parent's FrameCreated only.
  std::optional<std::size_t> add_nested_frame(std::size_t parent, const std::string& name, const std::string& url,
                                              std::chrono::milliseconds timeout = std::chrono::seconds(5)) const;
  bool frame_navigate(std::size_t frame, const std::string& url,
                      std::chrono::milliseconds timeout = std::chrono::seconds(5)) const;
  // The frame's navigation in two parts: NavigationStarting, then ContentLoading.
  bool frame_begin_navigation(std::size_t frame, const std::string& url,
                              std::chrono::milliseconds timeout = std::chrono::seconds(5)) const;
  bool frame_commit_navigation(std::size_t frame, std::chrono::milliseconds timeout = std::chrono::seconds(5)) const;
  // The same for a frame: its message, then its NavigationStarting in the same turn.
  bool frame_post_message_then_begin_navigation(std::size_t frame, const std::string& text, const std::string& next_url,
                                                std::chrono::milliseconds timeout = std::chrono::seconds(5)) const;
  // Scripts executed in the frame before its document started loading, which ran nowhere.
  std::vector<std::string> frame_unrun_scripts(std::size_t frame) const;
  bool frame_post_message(std::size_t frame, const std::string& text,
                          const std::optional<std::string>& then_navigate_to = std::nullopt,
                          std::chrono::milliseconds timeout = std::chrono::seconds(5)) const;
  bool remove_frame(std::size_t frame, std::chrono::milliseconds timeout = std::chrono::seconds(5)) const;

  // Runs work on the web view's (the program's) thread, as the user's doing there; whether it ran in time.
  bool run_on_thread(std::function<void()> work, std::chrono::milliseconds timeout = std::chrono::seconds(5)) const;
  // Whether the Win32 focus is in the page (its render widget), asked on the windows' thread.
  bool page_has_focus(std::chrono::milliseconds timeout = std::chrono::seconds(5)) const;
  // The user drags files over the page, at a point of the parent's client area (physical pixels):
  // whatever drop target is registered where the pointer is gets the drag.
  DragOutcome drag_files(const std::vector<std::wstring>& paths, POINT client, DragEnd end,
                         std::chrono::milliseconds timeout = std::chrono::seconds(5)) const;
  // What the page's own drop targets were called with ("DragEnter", "DragOver", "Drop", "DragLeave").
  std::vector<std::string> page_drag_calls() const;
  // A process of the web view failed; whether the event was raised in time.
  bool fail_process(COREWEBVIEW2_PROCESS_FAILED_KIND kind,
                    std::chrono::milliseconds timeout = std::chrono::seconds(5)) const;
  std::vector<std::string> frame_calls(std::size_t frame) const;
  std::vector<std::string> frame_executed_scripts(std::size_t frame) const;
  std::string frame_url(std::size_t frame) const;
  bool wait_for_frame_script(std::size_t frame, const std::function<bool(const std::string&)>& match,
                             std::chrono::milliseconds timeout) const;

 private:
  friend class FakeWebView2;
  WebViewDriver(std::shared_ptr<DoubleState> state, std::size_t index)
      : state_(std::move(state)), index_(index) {}
  template <typename Look>
  auto look(Look&& at) const;
  template <typename Look>
  auto look_at_frame(std::size_t frame, Look&& at) const;

  std::shared_ptr<DoubleState> state_;
  std::size_t index_;
};

class FakeWebView2 final : public WebView2Provider {
 public:
  FakeWebView2();
  ~FakeWebView2() override;
  FakeWebView2(const FakeWebView2&) = delete;
  FakeWebView2& operator=(const FakeWebView2&) = delete;

  Result<void> check_available() override;
  HRESULT create_environment(const wchar_t* user_data_folder, ICoreWebView2EnvironmentOptions* options,
                             ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler* done) override;

  // The test's side, from any thread.
  WebViewDriver webview(std::size_t index = 0) const;
  std::size_t webview_count() const;
  bool wait_for_webviews(std::size_t count, std::chrono::milliseconds timeout) const;
  // Whether the first web view has started a first document.
  bool wait_for_navigation(std::chrono::milliseconds timeout) const;
  std::vector<EnvironmentRecord> environments() const;
  // The first environment's, empty before there is one.
  std::string user_data_folder() const;
  std::string browser_arguments() const;
  std::string language() const;
  // From now on web views answer as a runtime without ICoreWebView2_22 (set before start-up).
  void play_runtime_without_source_filters();
  // Calls the runtime would have refused: from another thread, after Close, a deferral completed twice.
  std::vector<std::string> misuses() const;

 private:
  std::shared_ptr<DoubleState> state_;
};

}  // namespace orvanta::windows_backend::webview2_double
