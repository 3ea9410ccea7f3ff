/*
 * Stands in for the WebView2 runtime in tests and gives the test a handle on each web view.
 * create_environment ties the double to the calling thread through a mailbox, checks the options
 * and completes the handler later on that thread. The environment reports new web views back
 * through a callback, which stores them by index in the shared DoubleState. A WebViewDriver holds
 * that state and an index: what it reads comes from the journal, while what it does to a page is
 * run on the web view's thread through act and ask, with a timeout.
 */
#include "fake_webview2.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <type_traits>

#include "com_text.h"
#include "double_context.h"
#include "fake_core_webview.h"
#include "fake_browser_windows.h"
#include "fake_environment.h"

namespace orvanta::windows_backend::webview2_double {

// Shared by FakeWebView2 and the drivers it hands out, so a driver can outlive the object it came
// from. folder_options, too, is touched only with mutex held.
struct DoubleState {
  std::shared_ptr<Journal> journal = std::make_shared<Journal>();
  std::mutex mutex;  // guards the two below
  std::shared_ptr<ThreadMailbox> mailbox;  // of the thread the first environment was made on
  // These references keep a web view within reach of the drivers even after the program under test
  // has released its own.
  std::vector<ComPtr<FakeCoreWebView>> webviews;  // by index
  // The options each user-data folder's browser runs with, from its first environment on.
  std::map<std::string, EnvironmentRecord> folder_options;
};

namespace {

std::string option_text(ICoreWebView2EnvironmentOptions* options,
                        HRESULT (STDMETHODCALLTYPE ICoreWebView2EnvironmentOptions::*get)(LPWSTR*)) {
  // Missing options and a getter that fails both read as an empty text, so same_options treats
  // them like an option that was set to nothing.
  LPWSTR value = nullptr;
  if (!options || FAILED((options->*get)(&value))) return {};
  return take_text(value);
}

bool browser_extensions_of(ICoreWebView2EnvironmentOptions* options) {
  ComPtr<ICoreWebView2EnvironmentOptions6> with_extensions;
  BOOL enabled = FALSE;
  // Options that do not offer this newer interface count as having extensions off, the same as no
  // options at all.
  if (options && SUCCEEDED(options->QueryInterface(IID_ICoreWebView2EnvironmentOptions6, reinterpret_cast<void**>(with_extensions.GetAddressOf()))) &&
      with_extensions) {
    with_extensions->get_AreBrowserExtensionsEnabled(&enabled);
  }
  return enabled != FALSE;
}

// The folder is not compared because it is the key under which the first record was found, and the
// result is not an option but the outcome of this very comparison.
bool same_options(const EnvironmentRecord& a, const EnvironmentRecord& b) {
  return a.browser_arguments == b.browser_arguments && a.language == b.language &&
         a.target_version == b.target_version && a.browser_extensions == b.browser_extensions;
}

// The runtime works only in a single-threaded apartment.
bool in_single_threaded_apartment() {
  // CoGetApartmentType fails on a thread where COM was not initialized, which counts as no
  // apartment. APTTYPE_MAINSTA is the process's first single-threaded apartment and is as good as
  // any other.
  APTTYPE type{};
  APTTYPEQUALIFIER qualifier{};
  if (FAILED(CoGetApartmentType(&type, &qualifier))) return false;
  return type == APTTYPE_STA || type == APTTYPE_MAINSTA;
}

// Runs work on a web view's thread; false when the web view does not exist (yet) or the work did
// not run in time.
bool act(const std::shared_ptr<DoubleState>& state, std::size_t index,
         std::function<void(FakeCoreWebView&)> work, std::chrono::milliseconds timeout) {
  std::shared_ptr<ThreadMailbox> mailbox;
  ComPtr<FakeCoreWebView> webview;
  {
    // The lock covers only the copying. Work can lead to a new web view, whose callback in
    // create_environment takes the same mutex on the mailbox's thread; holding it across run would
    // block the two against each other.
    std::lock_guard lock(state->mutex);
    if (index >= state->webviews.size()) return false;
    mailbox = state->mailbox;
    webview = state->webviews[index];
  }
  // The work owns its reference to the web view, so the object is still there if the work runs
  // after the timeout.
  return mailbox->run([webview, work = std::move(work)] { work(*webview.Get()); }, timeout);
}

// Asks question on a web view's thread and gives its answer; the answer's empty value when act
// could not run it in time. The answer is shared with the work, which may still run after the
// wait gave up.
template <typename Question>
auto ask(const std::shared_ptr<DoubleState>& state, std::size_t index, Question question,
         std::chrono::milliseconds timeout) {
  using Answer = std::invoke_result_t<Question&, FakeCoreWebView&>;
  const auto answer = std::make_shared<Answer>();
  const bool ran = act(state, index, [question, answer](FakeCoreWebView& webview) { *answer = question(webview); }, timeout);
  // When the wait gave up, the work may be writing to the shared answer at this moment, so a fresh
  // value is returned and the shared one is left unread.
  return ran ? *answer : Answer{};
}

}  // namespace

// Reads one value from this web view's record. The answer is a copy made inside the read, so
// callers keep nothing that points into the journal.
template <typename Look>
auto WebViewDriver::look(Look&& at) const {
  return state_->journal->read([&](const JournalData& data) {
    using Answer = decltype(at(data.webviews.front()));
    // A web view that has no record yet gives the type's empty value: false, an empty list, a zero
    // RECT. The front() above stands inside decltype and is not evaluated, so an empty list does
    // no harm there.
    return index_ < data.webviews.size() ? at(data.webviews[index_]) : Answer{};
  });
}

template <typename Look>
auto WebViewDriver::look_at_frame(std::size_t frame, Look&& at) const {
  return look([&](const WebViewRecord& webview) {
    using Answer = decltype(at(FrameRecord{}));
    // A missing frame and a missing web view give the same empty answer, so the result alone does
    // not tell which of them was absent.
    return frame < webview.frames.size() ? at(webview.frames[frame]) : Answer{};
  });
}

std::vector<std::string> WebViewDriver::calls() const {
  return look([](const WebViewRecord& webview) { return webview.calls; });
}
std::vector<std::string> WebViewDriver::document_scripts() const {
  return look([](const WebViewRecord& webview) { return webview.document_scripts; });
}
std::vector<std::string> WebViewDriver::filters() const {
  return look([](const WebViewRecord& webview) {
    std::vector<std::string> filters;
    // Each filter becomes one text, the URI pattern, a space and the context's name, so that a
    // test can compare it with a plain string.
    for (const auto& filter : webview.filters) filters.push_back(filter.uri + " " + context_name(filter.context));
    return filters;
  });
}
std::vector<std::string> WebViewDriver::executed_scripts() const {
  return look([](const WebViewRecord& webview) { return webview.executed_scripts; });
}
HWND WebViewDriver::parent_window() const {
  return look([](const WebViewRecord& webview) { return webview.parent; });
}
RECT WebViewDriver::bounds() const {
  return look([](const WebViewRecord& webview) { return webview.bounds; });
}
bool WebViewDriver::visible() const {
  return look([](const WebViewRecord& webview) { return webview.visible; });
}
// No value means either that no background is recorded or that the web view has no record yet.
std::optional<COREWEBVIEW2_COLOR> WebViewDriver::background_color() const {
  return look([](const WebViewRecord& webview) { return webview.background; });
}
std::optional<bool> WebViewDriver::setting(const std::string& name) const {
  return look([&](const WebViewRecord& webview) {
    const auto found = webview.settings.find(name);
    // A setting without an entry gives no value rather than the runtime's default, so a test can
    // tell "put to TRUE" from "left alone". Names have no prefix: put_IsScriptEnabled goes by
    // "IsScriptEnabled".
    return found == webview.settings.end() ? std::optional<bool>() : found->second;
  });
}
std::optional<std::string> WebViewDriver::user_agent() const {
  return look([](const WebViewRecord& webview) { return webview.user_agent; });
}
std::string WebViewDriver::source() const {
  return look([](const WebViewRecord& webview) { return webview.source; });
}
bool WebViewDriver::closed() const {
  return look([](const WebViewRecord& webview) { return webview.closed; });
}

// The condition looks at the count of documents started so far, so one that started before this
// call satisfies it. It cannot be used to wait for the next navigation.
bool WebViewDriver::wait_for_navigation(std::chrono::milliseconds timeout) const {
  return state_->journal->wait(
      [&](const JournalData& data) {
        return index_ < data.webviews.size() && data.webviews[index_].documents_started > 0;
      },
      timeout);
}

bool WebViewDriver::wait_for_call(const std::function<bool(const std::string&)>& match,
                                  std::chrono::milliseconds timeout) const {
  return state_->journal->wait(
      [&](const JournalData& data) {
        // match is tried on the whole list of recorded calls, including those made before the wait
        // began. The index is checked inside the condition, so the wait may start before the web
        // view exists.
        return index_ < data.webviews.size() &&
               std::any_of(data.webviews[index_].calls.begin(), data.webviews[index_].calls.end(), match);
      },
      timeout);
}

bool WebViewDriver::wait_for_script(const std::function<bool(const std::string&)>& match,
                                    std::chrono::milliseconds timeout) const {
  return state_->journal->wait(
      [&](const JournalData& data) {
        if (index_ >= data.webviews.size()) return false;
        const auto& scripts = data.webviews[index_].executed_scripts;
        return std::any_of(scripts.begin(), scripts.end(), match);
      },
      timeout);
}

// Plays a page's request and returns its recorded outcome. It takes a number, raises the event on
// the web views concerned, and waits until the journal shows that number as finished. then runs on
// the web view's thread right after the last raise, before a response that is still deferred has
// to be there.
RecordedResponse WebViewDriver::request(const PageRequest& request, std::chrono::milliseconds timeout,
                                        const std::function<void()>& then) const {
  std::uint64_t number = 0;
  // The number links the event raised below to its entry in data.requests, where the event's
  // arguments write the outcome.
  state_->journal->change([&](JournalData& data) { number = ++data.last_request; });
  // The response may come long after the raise (through a deferral), so only the raise is run
  // here, and the wait is on the journal.
  const auto started = std::chrono::steady_clock::now();
  // A worker's request goes to every web view of the profile, that is of the user-data folder
  // that the environments share (icorewebview2_22); a document's to its own web view.
  std::vector<std::size_t> targets{index_};
  if (request.source_kind != COREWEBVIEW2_WEB_RESOURCE_REQUEST_SOURCE_KINDS_DOCUMENT) {
    targets = state_->journal->read([&](const JournalData& data) {
      std::vector<std::size_t> same_profile;
      // Without a record for this web view the list stays empty, nothing is raised, and the
      // request ends as one that went to the network. A document's request to a missing web view
      // instead gets an empty response, because act fails.
      if (index_ >= data.webviews.size()) return same_profile;
      for (std::size_t at = 0; at < data.webviews.size(); ++at) {
        if (data.webviews[at].user_data_folder == data.webviews[index_].user_data_folder) same_profile.push_back(at);
      }
      return same_profile;
    });
  }
  // Shared and not a local by reference, because work that missed its timeout may still run and
  // write to it after this method has returned.
  const auto asked = std::make_shared<bool>(false);
  for (const std::size_t target : targets) {
    // Only the last target is given then, so it runs once, after the other web views have had the
    // request.
    const bool ran = act(
        state_, target,
        [request, number, asked, then = target == targets.back() ? then : std::function<void()>()](
            FakeCoreWebView& webview) {
          // One web view whose handlers were given the request is enough; a later one without
          // handlers must not set this back to false.
          if (webview.raise_web_resource_requested(request, number)) *asked = true;
          if (then) then();
        },
        timeout);
    // The first web view that cannot be reached in time ends the whole request with an empty
    // response, and the remaining targets are not asked.
    if (!ran) return {};
  }
  // No handler was given it: the request goes to the network, which the double does not play.
  if (!*asked) {
    // No event arguments will report on this number, so it is finished here; otherwise the wait
    // below would run for its full time.
    state_->journal->change([&](JournalData& data) {
      data.requests[number].finished = true;
      data.requests[number].response.to_network = true;
    });
  }
  // The wait gets what the raises left over: with a timeout of 5000 ms and 1200 ms spent, 3800 ms
  // remain. If more than the timeout was spent, max turns the negative rest into 0.
  const auto left = std::max(std::chrono::milliseconds(0),
                             timeout - std::chrono::duration_cast<std::chrono::milliseconds>(
                                           std::chrono::steady_clock::now() - started));
  state_->journal->wait([&](const JournalData& data) { return data.requests.at(number).finished; }, left);
  // Whether the wait ran out is not looked at; the outcome is returned as it stands, so after a
  // timeout it may hold no answer.
  return state_->journal->read([&](const JournalData& data) { return data.requests.at(number).response; });
}

RecordedResponse WebViewDriver::request(std::string method, std::string url, HeaderList headers,
                                        std::vector<std::uint8_t> body,
                                        std::chrono::milliseconds timeout) const {
  // Fields of the request that are not set here, the source kind among them, keep the defaults of
  // PageRequest.
  PageRequest page_request;
  page_request.method = std::move(method);
  page_request.url = std::move(url);
  page_request.headers = std::move(headers);
  page_request.body = std::move(body);
  return request(page_request, timeout);
}

// False means either that raise_web_message said so or that the web view's thread did not run the
// work in time.
bool WebViewDriver::post_message(const std::string& text, const std::string& source_url,
                                 std::chrono::milliseconds timeout) const {
  return ask(
      state_, index_, [text, source_url](FakeCoreWebView& webview) { return webview.raise_web_message(text, source_url); },
      timeout);
}

// Differs from post_message only in the false handed to raise_web_message.
bool WebViewDriver::post_value_message(const std::string& json, const std::string& source_url,
                                       std::chrono::milliseconds timeout) const {
  return ask(
      state_, index_,
      [json, source_url](FakeCoreWebView& webview) { return webview.raise_web_message(json, source_url, false); },
      timeout);
}

// The result says only that the work ran on the web view's thread in time, not what became of the
// document. The same goes for begin_navigation and fail_process.
bool WebViewDriver::start_document(const std::string& url, std::chrono::milliseconds timeout) const {
  return act(state_, index_, [url](FakeCoreWebView& webview) { webview.begin_document(url); }, timeout);
}

bool WebViewDriver::post_message_then_navigate(const std::string& text, const std::string& source_url,
                                               const std::string& next_url, std::chrono::milliseconds timeout) const {
  return ask(
      state_, index_,
      [text, source_url, next_url](FakeCoreWebView& webview) {
        // Both steps are one piece of work, so the navigation begins directly after the message's
        // handlers return. With two separate calls, work that a handler posted could run in
        // between.
        const bool raised = webview.raise_web_message(text, source_url);
        if (raised) webview.begin_navigation(next_url);
        return raised;
      },
      timeout);
}

bool WebViewDriver::request_new_window(const std::string& uri, bool user_initiated,
                                       std::chrono::milliseconds timeout) const {
  return ask(
      state_, index_,
      [uri, user_initiated](FakeCoreWebView& webview) { return webview.request_new_window(uri, user_initiated); },
      timeout);
}

bool WebViewDriver::frame_post_message_then_begin_navigation(std::size_t frame, const std::string& text,
                                                             const std::string& next_url,
                                                             std::chrono::milliseconds timeout) const {
  return ask(
      state_, index_,
      [frame, text, next_url](FakeCoreWebView& webview) {
        // The order of the operands is the order of events, and a message that was not raised
        // starts no navigation.
        return webview.raise_frame_message(frame, text) && webview.begin_frame_navigation(frame, next_url);
      },
      timeout);
}

bool WebViewDriver::begin_navigation(const std::string& url, std::chrono::milliseconds timeout) const {
  return act(state_, index_, [url](FakeCoreWebView& webview) { webview.begin_navigation(url); }, timeout);
}

bool WebViewDriver::commit_navigation(std::chrono::milliseconds timeout) const {
  // This answer comes from the web view itself, unlike that of begin_navigation, so false can also
  // mean that the commit was turned down.
  return ask(state_, index_, [](FakeCoreWebView& webview) { return webview.commit_navigation(); }, timeout);
}

std::vector<std::string> WebViewDriver::navigation_events() const {
  return look([](const WebViewRecord& webview) { return webview.navigation_events; });
}

std::vector<std::string> WebViewDriver::script_documents() const {
  return look([](const WebViewRecord& webview) { return webview.script_documents; });
}

std::optional<std::size_t> WebViewDriver::add_nested_frame(std::size_t parent, const std::string& name,
                                                           const std::string& url,
                                                           std::chrono::milliseconds timeout) const {
  // Passing parent is what sets this apart from add_frame, which names none.
  return ask(
      state_, index_, [parent, name, url](FakeCoreWebView& webview) { return webview.add_frame(name, url, parent); },
      timeout);
}

bool WebViewDriver::frame_begin_navigation(std::size_t frame, const std::string& url,
                                           std::chrono::milliseconds timeout) const {
  return ask(
      state_, index_, [frame, url](FakeCoreWebView& webview) { return webview.begin_frame_navigation(frame, url); },
      timeout);
}

bool WebViewDriver::frame_commit_navigation(std::size_t frame, std::chrono::milliseconds timeout) const {
  return ask(
      state_, index_, [frame](FakeCoreWebView& webview) { return webview.commit_frame_navigation(frame); }, timeout);
}

std::vector<std::string> WebViewDriver::frame_unrun_scripts(std::size_t frame) const {
  return look_at_frame(frame, [](const FrameRecord& record) { return record.unrun_scripts; });
}

std::vector<std::string> WebViewDriver::unprepared_popups() const {
  return look([](const WebViewRecord& webview) { return webview.unprepared_popups; });
}

std::vector<std::string> WebViewDriver::refused_popups() const {
  return look([](const WebViewRecord& webview) { return webview.refused_popups; });
}

std::optional<std::size_t> WebViewDriver::add_frame(const std::string& name, const std::string& url,
                                                    std::chrono::milliseconds timeout) const {
  return ask(
      state_, index_, [name, url](FakeCoreWebView& webview) { return webview.add_frame(name, url); }, timeout);
}

bool WebViewDriver::frame_navigate(std::size_t frame, const std::string& url,
                                   std::chrono::milliseconds timeout) const {
  return ask(
      state_, index_, [frame, url](FakeCoreWebView& webview) { return webview.begin_frame_document(frame, url); },
      timeout);
}

bool WebViewDriver::frame_post_message(std::size_t frame, const std::string& text,
                                       const std::optional<std::string>& then_navigate_to,
                                       std::chrono::milliseconds timeout) const {
  return ask(
      state_, index_,
      [frame, text, then_navigate_to](FakeCoreWebView& webview) {
        const bool raised = webview.raise_frame_message(frame, text);
        // The condition covers both parts. A message not raised gives false and no navigation, one
        // raised without a target gives true, and one raised with a target gives the answer of
        // begin_frame_document.
        return raised && then_navigate_to ? webview.begin_frame_document(frame, *then_navigate_to) : raised;
      },
      timeout);
}

bool WebViewDriver::remove_frame(std::size_t frame, std::chrono::milliseconds timeout) const {
  return ask(state_, index_, [frame](FakeCoreWebView& webview) { return webview.destroy_frame(frame); }, timeout);
}

std::vector<std::string> WebViewDriver::frame_calls(std::size_t frame) const {
  return look_at_frame(frame, [](const FrameRecord& record) { return record.calls; });
}

std::vector<std::string> WebViewDriver::frame_executed_scripts(std::size_t frame) const {
  return look_at_frame(frame, [](const FrameRecord& record) { return record.executed_scripts; });
}

std::string WebViewDriver::frame_url(std::size_t frame) const {
  return look_at_frame(frame, [](const FrameRecord& record) { return record.url; });
}

bool WebViewDriver::wait_for_frame_script(std::size_t frame, const std::function<bool(const std::string&)>& match,
                                          std::chrono::milliseconds timeout) const {
  return state_->journal->wait(
      [&](const JournalData& data) {
        // Both indexes are checked each time the condition is tried, so the wait can begin before
        // the frame is added.
        if (index_ >= data.webviews.size() || frame >= data.webviews[index_].frames.size()) return false;
        const auto& scripts = data.webviews[index_].frames[frame].executed_scripts;
        return std::any_of(scripts.begin(), scripts.end(), match);
      },
      timeout);
}

// Needs a web view at this index even though the work does not receive it. After a timeout the
// work may still run, so whatever it refers to must live longer than this call.
bool WebViewDriver::run_on_thread(std::function<void()> work, std::chrono::milliseconds timeout) const {
  return act(state_, index_, [work = std::move(work)](FakeCoreWebView&) { work(); }, timeout);
}

bool WebViewDriver::page_has_focus(std::chrono::milliseconds timeout) const {
  const HWND host = parent_window();
  // The qualified name is needed because the member of the same name hides the free function.
  return ask(state_, index_, [host](FakeCoreWebView&) { return webview2_double::page_has_focus(host); }, timeout);
}

DragOutcome WebViewDriver::drag_files(const std::vector<std::wstring>& paths, POINT client, DragEnd end,
                                      std::chrono::milliseconds timeout) const {
  const HWND host = parent_window();
  return ask(
      state_, index_,
      [host, paths, client, end](FakeCoreWebView&) {
        // ClientToScreen changes the point in place, so it works on a copy. If the host's client
        // area starts at (100, 200) on the screen, a client point of (10, 20) becomes (110, 220).
        POINT screen = client;
        ClientToScreen(host, &screen);
        return webview2_double::drag_files(render_widget_of(host), paths, screen, end);
      },
      timeout);
}

std::vector<std::string> WebViewDriver::page_drag_calls() const {
  return look([](const WebViewRecord& webview) { return webview.page_drag_calls; });
}

bool WebViewDriver::fail_process(COREWEBVIEW2_PROCESS_FAILED_KIND kind, std::chrono::milliseconds timeout) const {
  return act(state_, index_, [kind](FakeCoreWebView& webview) { webview.raise_process_failed(kind); }, timeout);
}

FakeWebView2::FakeWebView2() : state_(std::make_shared<DoubleState>()) {}

FakeWebView2::~FakeWebView2() = default;

// Reports success without looking for an installed runtime, so tests do not depend on one.
Result<void> FakeWebView2::check_available() { return {}; }

// S_OK means only that the handler will be called later with the real result. A missing handler, a
// wrong thread or a mailbox that could not be made fails the call itself, and then the handler is
// not called.
HRESULT FakeWebView2::create_environment(const wchar_t* user_data_folder,
                                         ICoreWebView2EnvironmentOptions* options,
                                         ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler* done) {
  if (!done) return E_POINTER;
  std::shared_ptr<ThreadMailbox> mailbox;
  {
    std::lock_guard lock(state_->mutex);
    // The first caller's thread becomes the thread of the whole double, and later environments
    // share its mailbox. If creation fails the member stays null, so the next call tries again.
    if (!state_->mailbox) state_->mailbox = ThreadMailbox::create();
    mailbox = state_->mailbox;
  }
  if (!mailbox) return HRESULT_FROM_WIN32(GetLastError());
  const DoubleContext context{state_->journal, mailbox};
  if (!context.on_own_thread("create_environment")) return RPC_E_WRONG_THREAD;
  // Unlike a wrong thread, a wrong apartment does not stop the call: it is noted among the misuses
  // and the environment is still made.
  if (!in_single_threaded_apartment()) {
    state_->journal->misuse("create_environment on a thread outside a single-threaded apartment");
  }

  // The values are given by position, so their order must stay that of the record's fields. The
  // result is not given and keeps its default unless the check below refuses the options.
  EnvironmentRecord record{text_of(user_data_folder),
                           option_text(options, &ICoreWebView2EnvironmentOptions::get_AdditionalBrowserArguments),
                           option_text(options, &ICoreWebView2EnvironmentOptions::get_Language),
                           option_text(options, &ICoreWebView2EnvironmentOptions::get_TargetCompatibleBrowserVersion),
                           browser_extensions_of(options)};
  // webview2-idl#createcorewebview2environmentwithoptions: a user-data folder already in use by a
  // browser started with other options (arguments, language, target version, …) is refused with
  // HRESULT_FROM_WIN32(ERROR_INVALID_STATE).
  {
    std::lock_guard lock(state_->mutex);
    // try_emplace stores the options only for a folder not seen before and otherwise yields the
    // first ones. If a folder was opened with language "de", opening it again with "en" is
    // refused, while "de" passes. Entries are not removed, so the first options hold as long as
    // the state lives.
    const auto [running, first] = state_->folder_options.try_emplace(record.user_data_folder, record);
    if (!first && !same_options(running->second, record)) record.result = HRESULT_FROM_WIN32(ERROR_INVALID_STATE);
  }
  const HRESULT result = record.result;
  // Refused attempts are recorded as well, with their result, so environments() lists them beside
  // the ones that succeeded.
  state_->journal->change([&](JournalData& data) { data.environments.push_back(std::move(record)); });
  ComPtr<ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler> refused(done);
  if (FAILED(result)) {
    // Posting keeps the handler from running before this call has returned, and the captured
    // ComPtr keeps it alive until then.
    mailbox->post([refused, result] { refused->Invoke(result, nullptr); });
    return S_OK;
  }

  // The program under test decides how long an environment lives. A weak reference keeps it from
  // holding the double's state as well, and a web view that arrives after the state is gone is
  // simply not stored.
  const std::weak_ptr<DoubleState> weak_state = state_;
  ComPtr<ICoreWebView2Environment> environment = make_com<FakeEnvironment>(
      context, [weak_state, folder = record.user_data_folder](std::size_t index, ComPtr<FakeCoreWebView> webview) {
        const auto state = weak_state.lock();
        if (!state) return;
        state->journal->change([&](JournalData& data) { data.webviews.at(index).user_data_folder = folder; });
        std::lock_guard lock(state->mutex);
        // Web views are stored by their index and not by arrival: index 2 arriving while the list
        // has one entry makes it grow to three.
        if (state->webviews.size() <= index) state->webviews.resize(index + 1);
        state->webviews[index] = std::move(webview);
      });
  ComPtr<ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler> completed(done);
  // The lambda owns both the handler and the environment, which keeps the environment alive until
  // the handler has had its chance to take a reference.
  mailbox->post([completed, environment] { completed->Invoke(S_OK, environment.Get()); });
  return S_OK;
}

// The index is not checked, so a test can take a driver before the web view exists and then wait
// on it.
WebViewDriver FakeWebView2::webview(std::size_t index) const { return WebViewDriver(state_, index); }

std::size_t FakeWebView2::webview_count() const {
  return state_->journal->read([](const JournalData& data) { return data.webviews.size(); });
}

bool FakeWebView2::wait_for_webviews(std::size_t count, std::chrono::milliseconds timeout) const {
  // At least count, not exactly, so web views beyond that number do not make the wait fail.
  return state_->journal->wait([&](const JournalData& data) { return data.webviews.size() >= count; },
                               timeout);
}

bool FakeWebView2::wait_for_navigation(std::chrono::milliseconds timeout) const {
  return webview(0).wait_for_navigation(timeout);
}

std::vector<EnvironmentRecord> FakeWebView2::environments() const {
  return state_->journal->read([](const JournalData& data) { return data.environments; });
}

// Speaks for the first recorded environment, as browser_arguments and language do. An empty text
// means that there is none yet or that the value itself was empty; environments() tells the two
// apart.
std::string FakeWebView2::user_data_folder() const {
  const auto all = environments();
  return all.empty() ? std::string() : all.front().user_data_folder;
}

std::string FakeWebView2::browser_arguments() const {
  const auto all = environments();
  return all.empty() ? std::string() : all.front().browser_arguments;
}

std::string FakeWebView2::language() const {
  const auto all = environments();
  return all.empty() ? std::string() : all.front().language;
}

void FakeWebView2::play_runtime_without_source_filters() {
  state_->journal->change([](JournalData& data) { data.without_source_filters = true; });
}

// Holds what was reported through the journal's misuse, such as a deferral completed twice or an
// environment made outside a single-threaded apartment.
std::vector<std::string> FakeWebView2::misuses() const {
  return state_->journal->read([](const JournalData& data) { return data.misuses; });
}

}  // namespace orvanta::windows_backend::webview2_double
