// The WebView2 double itself, driven the way the backend's tests drive it: a thread standing in for
// the program's main thread makes an environment, a controller and a web view through the provider
// and pumps its messages, while the test's thread drives the page's side.

#include <gtest/gtest.h>

#include <windows.h>
#include <shlwapi.h>

#include <future>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/engine/webview2/com_object.h"
#include "platform/os/win32/wide_text.h"
#include "webview2_double/com_text.h"
#include "webview2_double/fake_webview2.h"
#include "webview2_double/resource_filter.h"

namespace orvanta::windows_backend::webview2_double {
namespace {

using namespace std::chrono_literals;

// A thread message whose lParam points to a heap-allocated task. later() posts it and the loop in
// ProgramThread consumes it.
constexpr UINT kRunLater = WM_APP + 7;

// Environment options with fixed answers for the browser arguments and the language, which the
// first test expects to find again in the provider. The remaining methods answer E_NOTIMPL, so
// whoever reads further options from this object has to cope with a refusal.
class FakeOptions final : public ComObject<ICoreWebView2EnvironmentOptions> {
 public:
  HRESULT STDMETHODCALLTYPE get_AdditionalBrowserArguments(LPWSTR* value) override {
    return give_text("--disable-gpu --lang=de", value);
  }
  HRESULT STDMETHODCALLTYPE get_Language(LPWSTR* value) override { return give_text("de-DE", value); }
  HRESULT STDMETHODCALLTYPE put_AdditionalBrowserArguments(LPCWSTR) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE put_Language(LPCWSTR) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE get_TargetCompatibleBrowserVersion(LPWSTR*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE put_TargetCompatibleBrowserVersion(LPCWSTR) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE get_AllowSingleSignOnUsingOSPrimaryAccount(BOOL*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE put_AllowSingleSignOnUsingOSPrimaryAccount(BOOL) override { return E_NOTIMPL; }
};

// The program's main thread in miniature: a single-threaded apartment, a parent window, and a
// message loop that also runs work handed to it for later.
class ProgramThread {
 public:
  // Starts the thread and returns only once start has run on it, so id_ and parent_ are set before
  // another thread can read them. The lambda captures start and ready by reference, so the thread
  // must not use them after the wait below has ended.
  explicit ProgramThread(std::function<void(ProgramThread&)> start) {
    std::promise<void> ready;
    thread_ = std::thread([&] {
      CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
      MSG message;
      // Posting to a thread fails as long as it has no message queue, so the queue has to exist
      // before later() or stop() can use the id.
      PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE);  // makes the thread's queue
      id_ = GetCurrentThreadId();
      // A message-only window is never shown, and STATIC is a class Windows registers itself, so
      // no window class has to be set up first.
      parent_ = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
      // Runs before the loop does, so start can only set things going: completions that arrive as
      // messages of this thread wait until the loop below fetches them.
      start(*this);
      ready.set_value();
      // GetMessageW gives 0 for WM_QUIT and -1 for an error, and the comparison ends the loop on
      // both.
      while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        // A message posted to the thread has no window, so DispatchMessageW would have nowhere to
        // deliver it. It must be picked out here.
        if (!message.hwnd && message.message == kRunLater) {
          // Takes over the copy later() allocated, so the task is deleted after it has run.
          std::unique_ptr<std::function<void()>> task(reinterpret_cast<std::function<void()>*>(message.lParam));
          (*task)();
          continue;
        }
        DispatchMessageW(&message);
      }
      // Only the thread that made a window can destroy it, so this belongs here and not in stop()
      // or the destructor, which run on the test's thread.
      DestroyWindow(parent_);
      CoUninitialize();
    });
    // Without this wait the constructor could return while start is still running, and its
    // parameter would be gone under the thread.
    ready.get_future().wait();
  }
  ~ProgramThread() { stop(); }

  // Returns at once. A message carries only pointer-sized values, so the task travels as a heap
  // copy that the loop deletes. Whatever a task captures by reference must live until it has run,
  // which is why the tests that capture locals wait on a promise afterwards.
  void later(std::function<void()> task) {
    PostThreadMessageW(id_, kRunLater, 0, reinterpret_cast<LPARAM>(new std::function<void()>(std::move(task))));
  }
  // May be called more than once: a test stops the thread itself and the destructor calls this
  // again, when the thread is no longer joinable. WM_QUIT is queued behind the tasks already
  // posted, so those still run before the join returns.
  void stop() {
    if (!thread_.joinable()) return;
    PostThreadMessageW(id_, WM_QUIT, 0, 0);
    thread_.join();
  }
  HWND parent() const { return parent_; }

 private:
  std::thread thread_;
  DWORD id_ = 0;
  HWND parent_ = nullptr;
};

// What the backend does with a web view, in small: scripts and a filter before navigating,
// requests answered later through a deferral (echoing what the page sent), messages answered by
// a script.
struct MiniHost {
  // Filled by completion handlers on the program's thread. Calls through these pointers belong on
  // that thread too; the test's thread gets there with ProgramThread::later.
  ComPtr<ICoreWebView2Environment> environment;
  ComPtr<ICoreWebView2Controller> controller;
  ComPtr<ICoreWebView2> webview;
  std::vector<std::string> script_ids;
  // What QueryInterface answered in prepare(), in the order asked there; the first test compares
  // the whole list.
  std::vector<HRESULT> newer_interfaces;
  ComPtr<ICoreWebView2Controller> second_controller;
  // The frame FrameCreated told of last. Each further one replaces it, and the handlers set up in
  // watch_frames answer through this pointer, so it is meant for one watched frame at a time.
  ComPtr<ICoreWebView2Frame2> frame;
  std::vector<std::string> frame_events;  // on the program's thread, read once the driver's call returned
  std::vector<HRESULT> string_results;  // what TryGetWebMessageAsString answered, message by message

  // Chains the steps by their completion handlers: the environment's handler asks for the
  // controller, and the controller's handler calls prepare(). Nothing is ready when this returns;
  // the navigation at the end of prepare() is the sign that the chain has run through. The
  // handlers hold this object and the program by bare reference, so both must outlive the thread's
  // loop.
  void start(FakeWebView2& provider, ProgramThread& program) {
    auto options = make_com<FakeOptions>();
    provider.create_environment(
        L"C:\\profiles\\main", options.Get(),
        callback<ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler>(
            [this, &program](HRESULT, ICoreWebView2Environment* made) {
              // The pointer handed in is only lent for the call. Assigning it to the ComPtr adds
              // the reference that lets later code, such as answer_later, still use the
              // environment.
              environment = made;
              return environment->CreateCoreWebView2Controller(
                  program.parent(),
                  callback<ICoreWebView2CreateCoreWebView2ControllerCompletedHandler>(
                      [this, &program](HRESULT, ICoreWebView2Controller* made_controller) {
                        controller = made_controller;
                        prepare(program);
                        return S_OK;
                      })
                      .Get());
            })
            .Get());
  }

  // Does all the setting up before Navigate, so that scripts, filter and handlers are in place for
  // the first document. The first test compares the recorded calls in exact order, so adding or
  // moving one here means changing the list there.
  void prepare(ProgramThread& program) {
    controller->get_CoreWebView2(&webview);
    // Of the newer interfaces the frames' ICoreWebView2_4 and the source-kind filters'
    // ICoreWebView2_22 are answered; the others are refused, so a backend takes its fallbacks.
    ComPtr<IUnknown> newer;
    // One pointer serves all the queries: ReleaseAndGetAddressOf drops the interface the previous
    // query returned before the next is written, so none is leaked.
    const auto ask = [&](IUnknown* object, REFIID id) {
      return object->QueryInterface(id, reinterpret_cast<void**>(newer.ReleaseAndGetAddressOf()));
    };
    newer_interfaces = {ask(webview.Get(), IID_ICoreWebView2_4), ask(webview.Get(), IID_ICoreWebView2_22),
                        ask(environment.Get(), IID_ICoreWebView2Environment10),
                        ask(controller.Get(), IID_ICoreWebView2Controller4)};

    ComPtr<ICoreWebView2Settings> settings;
    webview->get_Settings(&settings);
    settings->put_AreDevToolsEnabled(FALSE);
    ComPtr<ICoreWebView2Settings2> settings2;
    // The user agent is a member of a newer settings interface, so it is set only if the query
    // succeeds. The first test does expect the call, so with this double the query has to succeed.
    if (SUCCEEDED(settings.As(&settings2))) settings2->put_UserAgent(L"Orvanta/1.0");
    ComPtr<ICoreWebView2Controller2> controller2;
    // The colour structure begins with alpha, so this is alpha 0, red 10, green 20, blue 30. The
    // double writes it down as red, green, blue, alpha: "10 20 30 0".
    if (SUCCEEDED(controller.As(&controller2))) controller2->put_DefaultBackgroundColor({0, 10, 20, 30});

    // Two scripts, so that their order can be checked: the ids arrive as "1" and "2", and the
    // scripts are listed in the order added.
    for (const wchar_t* script : {L"window.first = 1;", L"window.second = 2;"}) {
      webview->AddScriptToExecuteOnDocumentCreated(
          script, callback<ICoreWebView2AddScriptToExecuteOnDocumentCreatedCompletedHandler>(
                      [this](HRESULT, LPCWSTR id) {
                        script_ids.push_back(text_of(id));
                        return S_OK;
                      })
                      .Get());
    }
    webview->AddWebResourceRequestedFilter(L"http://ipc.localhost/*", COREWEBVIEW2_WEB_RESOURCE_CONTEXT_ALL);
    // Both registrations below write to this one token. That loses the first value, which does no
    // harm because neither handler is ever removed.
    EventRegistrationToken token{};
    webview->add_WebResourceRequested(
        callback<ICoreWebView2WebResourceRequestedEventHandler>(
            [this, &program](ICoreWebView2*, ICoreWebView2WebResourceRequestedEventArgs* arguments) {
              answer_later(arguments, program);
              return S_OK;
            })
            .Get(),
        &token);
    webview->add_WebMessageReceived(
        callback<ICoreWebView2WebMessageReceivedEventHandler>(
            [this](ICoreWebView2*, ICoreWebView2WebMessageReceivedEventArgs* arguments) {
              LPWSTR text = nullptr;
              LPWSTR source = nullptr;
              // The result is stored and not acted on: a later test sends a message that is not a
              // string and expects to find E_INVALIDARG here.
              string_results.push_back(arguments->TryGetWebMessageAsString(&text));
              arguments->get_Source(&source);
              const std::string reply = "reply(" + take_text(text) + " from " + take_text(source) + ")";
              return webview->ExecuteScript(to_wide(reply).c_str(), nullptr);
            })
            .Get(),
        &token);
    controller->put_Bounds(RECT{0, 0, 1280, 720});
    // Has to stay last. SetUp waits for this navigation and takes it as the sign that the
    // preparations above are done.
    webview->Navigate(L"http://orvanta.localhost/index.html");
  }

  // The body echoes the method, the headers in order and the request's body.
  void answer_later(ICoreWebView2WebResourceRequestedEventArgs* arguments, ProgramThread& program) {
    ComPtr<ICoreWebView2WebResourceRequest> request;
    arguments->get_Request(&request);
    LPWSTR method = nullptr;
    request->get_Method(&method);
    std::string echo = take_text(method);
    ComPtr<ICoreWebView2HttpRequestHeaders> headers;
    ComPtr<ICoreWebView2HttpHeadersCollectionIterator> iterator;
    request->get_Headers(&headers);
    headers->GetIterator(&iterator);
    BOOL has_current = FALSE;
    // The loop asks before each read whether there is a current header, so a request without
    // headers is handled too, and the has_next that MoveNext reports is not needed. Two headers
    // become " Content-Type=application/json Orvanta-Invoke-Key=k1".
    while (SUCCEEDED(iterator->get_HasCurrentHeader(&has_current)) && has_current) {
      LPWSTR name = nullptr;
      LPWSTR value = nullptr;
      iterator->GetCurrentHeader(&name, &value);
      echo += " " + take_text(name) + "=" + take_text(value);
      BOOL has_next = FALSE;
      iterator->MoveNext(&has_next);
    }
    ComPtr<IStream> content;
    request->get_Content(&content);
    // A request without a body has null content, and then the echo ends after the headers.
    if (content) {
      char chunk[64] = {};
      ULONG read = 0;
      // One read of at most 64 bytes, so a longer body would be echoed only in part. The JSON body
      // the tests send has 15. The count read sets the string's length, as the bytes carry no
      // terminator.
      content->Read(chunk, sizeof chunk, &read);
      echo += " " + std::string(chunk, read);
    }

    ComPtr<ICoreWebView2Deferral> deferral;
    // The deferral has to be taken before the handler returns, as the event would otherwise be
    // over by then and a later response would come too late.
    arguments->GetDeferral(&deferral);
    // Holds a reference of its own, because the arguments are lent for the handler's duration
    // while put_Response is called on them afterwards.
    ComPtr<ICoreWebView2WebResourceRequestedEventArgs> held(arguments);
    LPWSTR uri = nullptr;
    request->get_Uri(&uri);
    // This path plays a host that has no answer: the deferral is completed with no response set,
    // and the behaviour table expects such a request to go on to the network.
    if (take_text(uri).ends_with("/unanswered")) {
      program.later([deferral] { deferral->Complete(); });
      return;
    }
    // Captures by value, since the locals are gone when the task runs: the two ComPtr copies keep
    // the COM objects alive and the echo text is copied.
    program.later([this, held, deferral, echo] {
      ComPtr<IStream> body;
      // SHCreateMemStream copies the bytes and returns a stream whose reference already belongs to
      // the caller. Attach takes that reference over; a plain assignment would add a second one
      // that nobody releases.
      body.Attach(SHCreateMemStream(reinterpret_cast<const BYTE*>(echo.data()), static_cast<UINT>(echo.size())));
      ComPtr<ICoreWebView2WebResourceResponse> response;
      // The headers go in as one string with CRLF between them and none after the last. The
      // request test expects them back as three pairs in this order. The reason phrase must not be
      // empty, as the double writes that down as misuse.
      environment->CreateWebResourceResponse(
          body.Get(), 201, L"Created",
          L"Content-Type: text/plain\r\nX-Echo: yes\r\nAccess-Control-Allow-Origin: http://orvanta.localhost",
          &response);
      // The response has to be set before Complete, which ends the event with whatever response is
      // there at that moment.
      held->put_Response(response.Get());
      deferral->Complete();
    });
  }
};

// Gives each test a first web view that is already prepared by MiniHost and has been sent to the
// index page.
class WebView2DoubleTest : public testing::Test {
 protected:
  void SetUp() override {
    // The lambda runs while the ProgramThread is still being constructed, so program_ is not set
    // yet and the thread must be reached through the parameter.
    program_ = std::make_unique<ProgramThread>([this](ProgramThread& program) { host_.start(*provider_, program); });
    // The constructor waits only for start, not for the completion handlers it leads to. Without
    // this wait a test could ask for a web view that has not been made yet.
    ASSERT_TRUE(provider_->wait_for_navigation(10s));
  }

  std::shared_ptr<FakeWebView2> provider_ = std::make_shared<FakeWebView2>();
  MiniHost host_;
  // Declared last so that it is destroyed first: its destructor joins the thread, and only after
  // that do the host and the provider go, which that thread's handlers use.
  std::unique_ptr<ProgramThread> program_;
};

TEST_F(WebView2DoubleTest, RecordsTheEnvironmentAndEveryPreparationBeforeTheFirstNavigation) {
  EXPECT_EQ(provider_->user_data_folder(), "C:\\profiles\\main");
  EXPECT_EQ(provider_->browser_arguments(), "--disable-gpu --lang=de");
  EXPECT_EQ(provider_->language(), "de-DE");
  const WebViewDriver webview = provider_->webview();
  EXPECT_EQ(webview.parent_window(), program_->parent());
  // The whole list is compared, so an extra, absent or moved call fails the test. The getters and
  // interface queries made in prepare() leave no entry.
  EXPECT_EQ(webview.calls(), (std::vector<std::string>{
                                 "CreateCoreWebView2Controller",
                                 "put_AreDevToolsEnabled 0",
                                 "put_UserAgent Orvanta/1.0",
                                 "put_DefaultBackgroundColor 10 20 30 0",
                                 "AddScriptToExecuteOnDocumentCreated",
                                 "AddScriptToExecuteOnDocumentCreated",
                                 "AddWebResourceRequestedFilter http://ipc.localhost/* ALL",
                                 "add_WebResourceRequested",
                                 "add_WebMessageReceived",
                                 "put_Bounds 0 0 1280 720",
                                 "Navigate http://orvanta.localhost/index.html",
                             }));
  EXPECT_EQ(webview.document_scripts(), (std::vector<std::string>{"window.first = 1;", "window.second = 2;"}));
  // A setting that was set to false and one that was never touched are told apart: the first holds
  // false, the second holds no value.
  EXPECT_EQ(webview.setting("AreDevToolsEnabled"), false);
  EXPECT_FALSE(webview.setting("IsScriptEnabled").has_value());
  EXPECT_EQ(webview.source(), "http://orvanta.localhost/index.html");
  EXPECT_EQ(webview.bounds().right, 1280);
  // The later-completed handlers ran from the loop, before the navigation they preceded.
  EXPECT_EQ(host_.script_ids, (std::vector<std::string>{"1", "2"}));
  // In the order prepare() asks: ICoreWebView2_4 and ICoreWebView2_22 are granted, the newer
  // environment and controller interfaces are refused.
  EXPECT_EQ(host_.newer_interfaces, (std::vector<HRESULT>{S_OK, S_OK, E_NOINTERFACE, E_NOINTERFACE}));
  EXPECT_TRUE(provider_->misuses().empty());
}

TEST_F(WebView2DoubleTest, AFilteredRequestIsAnsweredThroughTheDeferralWithHeadersInOrder) {
  const std::string text = "{\"cmd\":\"greet\"}";
  // Called from the test's thread, while the answer is made by a task on the program's thread, so
  // the call waits for it up to the time limit.
  const RecordedResponse response = provider_->webview().request(
      "POST", "http://ipc.localhost/greet", {{"Content-Type", "application/json"}, {"Orvanta-Invoke-Key", "k1"}},
      std::vector<std::uint8_t>(text.begin(), text.end()), 5s);
  ASSERT_TRUE(response.answered);
  EXPECT_EQ(response.status, 201);
  EXPECT_EQ(response.reason, "Created");
  EXPECT_EQ(response.headers, (HeaderList{{"Content-Type", "text/plain"},
                                          {"X-Echo", "yes"},
                                          {"Access-Control-Allow-Origin", "http://orvanta.localhost"}}));
  // The response body is the echo from answer_later, so this line checks what the host saw of the
  // request: the method, then the headers in their order, then the body.
  EXPECT_EQ(std::string(response.body.begin(), response.body.end()),
            "POST Content-Type=application/json Orvanta-Invoke-Key=k1 " + text);
}

TEST_F(WebView2DoubleTest, ARequestNoFilterMatchesIsNotRaised) {
  const RecordedResponse response =
      provider_->webview().request("GET", "http://orvanta.localhost/index.html", {}, {}, 500ms);
  EXPECT_FALSE(response.raised);
  EXPECT_FALSE(response.answered);
}

TEST_F(WebView2DoubleTest, AMessageIsRaisedAndTheScriptAnsweringItRecorded) {
  const WebViewDriver webview = provider_->webview();
  ASSERT_TRUE(webview.post_message("hello", "http://orvanta.localhost/index.html"));
  // The reply comes from the program's thread, so the test waits until it is recorded before it
  // compares the list of scripts.
  ASSERT_TRUE(webview.wait_for_script([](const std::string& script) { return script.starts_with("reply("); }, 5s));
  EXPECT_EQ(webview.executed_scripts(),
            (std::vector<std::string>{"reply(hello from http://orvanta.localhost/index.html)"}));
  // The call list holds only the method's name for a script; its text is in executed_scripts.
  EXPECT_EQ(webview.calls().back(), "ExecuteScript");
}

// As the runtime documents: a window the page asks for opens as the runtime's own popup unless a
// handler sets Handled (or gives a NewWindow), and with no handler at all.
TEST_F(WebView2DoubleTest, AWindowNoHandlerTakesOpensAsAnUnpreparedPopup) {
  const WebViewDriver webview = provider_->webview();
  // Asked before any NewWindowRequested handler exists, so this window has to open as a popup. The
  // test adds the handler only afterwards.
  ASSERT_TRUE(webview.request_new_window("https://popup.example/none"));
  program_->later([this] {
    EventRegistrationToken token{};
    host_.webview->add_NewWindowRequested(
        callback<ICoreWebView2NewWindowRequestedEventHandler>(
            [](ICoreWebView2*, ICoreWebView2NewWindowRequestedEventArgs* arguments) {
              LPWSTR uri = nullptr;
              arguments->get_Uri(&uri);
              // Only addresses ending in /refused are marked as handled. For others the handler
              // returns without deciding anything, which must count the same as having no handler:
              // the popup opens.
              if (take_text(uri).ends_with("/refused")) arguments->put_Handled(TRUE);
              return S_OK;
            })
            .Get(),
        &token);
  });
  // later() returns before its task has run, so the test waits for the recorded registration.
  // Otherwise the next window could be asked for while there is still no handler.
  ASSERT_TRUE(webview.wait_for_call([](const std::string& call) { return call == "add_NewWindowRequested"; }, 5s));
  ASSERT_TRUE(webview.request_new_window("https://popup.example/refused"));
  ASSERT_TRUE(webview.request_new_window("https://popup.example/let-through", false));
  EXPECT_EQ(webview.unprepared_popups(),
            (std::vector<std::string>{"https://popup.example/none", "https://popup.example/let-through"}));
  EXPECT_EQ(webview.refused_popups(), std::vector<std::string>{"https://popup.example/refused"});
}

TEST_F(WebView2DoubleTest, ACallFromAnotherThreadFailsAndIsWrittenDown) {
  // Made directly from the test's thread and not through later(), which is the point here: the
  // call must be refused, leave no script behind and add exactly one entry to the misuses.
  EXPECT_EQ(host_.webview->ExecuteScript(L"1", nullptr), RPC_E_WRONG_THREAD);
  EXPECT_TRUE(provider_->webview().executed_scripts().empty());
  EXPECT_EQ(provider_->misuses(), (std::vector<std::string>{"ExecuteScript called from another thread"}));
}

TEST_F(WebView2DoubleTest, ALaterDocumentChangesTheSourceAndTheDriverFailsOnceTheProgramHasEnded) {
  const WebViewDriver webview = provider_->webview();
  ASSERT_TRUE(webview.start_document("http://orvanta.localhost/second.html"));
  EXPECT_EQ(webview.source(), "http://orvanta.localhost/second.html");

  // Joins the thread, so nothing is left to raise events on, and the driver calls below have to
  // report failure.
  program_->stop();
  EXPECT_FALSE(webview.post_message("late", "http://orvanta.localhost/second.html", 5s));
  EXPECT_FALSE(webview.request("POST", "http://ipc.localhost/greet", {}, {}, 5s).answered);
  // Only one web view was ever made, so index 1 stands for none. The driver must answer false for
  // it as well.
  EXPECT_FALSE(provider_->webview(1).start_document("http://orvanta.localhost/"));
}

TEST_F(WebView2DoubleTest, EveryWebViewIsRecordedAndDrivenByItsOwnIndex) {
  // Runs on the program's thread because the environment belongs there. The second web view comes
  // from the same environment but skips prepare(), so it has no settings, scripts, filter or
  // handlers.
  program_->later([this] {
    host_.environment->CreateCoreWebView2Controller(
        program_->parent(), callback<ICoreWebView2CreateCoreWebView2ControllerCompletedHandler>(
                                [this](HRESULT, ICoreWebView2Controller* controller) {
                                  host_.second_controller = controller;
                                  ComPtr<ICoreWebView2> webview;
                                  controller->get_CoreWebView2(&webview);
                                  return webview->Navigate(L"http://orvanta.localhost/other.html");
                                })
                                .Get());
  });
  // Two waits are needed: first for the second web view to exist, so that index 1 means something,
  // then for its navigation, the last call recorded for it.
  ASSERT_TRUE(provider_->wait_for_webviews(2, 5s));
  const WebViewDriver second = provider_->webview(1);
  ASSERT_TRUE(second.wait_for_navigation(5s));
  EXPECT_EQ(second.calls(), (std::vector<std::string>{"CreateCoreWebView2Controller",
                                                      "Navigate http://orvanta.localhost/other.html"}));
  EXPECT_EQ(provider_->webview(0).source(), "http://orvanta.localhost/index.html");
  // The first web view's filter is not the second's.
  EXPECT_FALSE(second.request("POST", "http://ipc.localhost/greet", {}, {}, 500ms).raised);
}

// What a backend does with child frames, in small: every frame event written down, a message
// answered by a script in that frame, the handlers removed when the frame is destroyed.
void watch_frames(MiniHost& host) {
  ComPtr<ICoreWebView2_4> webview;
  host.webview.As(&webview);
  EventRegistrationToken token{};
  webview->add_FrameCreated(
      callback<ICoreWebView2FrameCreatedEventHandler>([&host](ICoreWebView2*, ICoreWebView2FrameCreatedEventArgs* args) {
        ComPtr<ICoreWebView2Frame> created;
        args->get_Frame(&created);
        // The base frame interface has the name and the Destroyed event. Navigation events,
        // messages and scripts need ICoreWebView2Frame2, so that is the interface kept for later
        // use.
        created.As(&host.frame);
        LPWSTR name = nullptr;
        created->get_Name(&name);
        host.frame_events.push_back("created " + take_text(name));
        // Shared because the Destroyed handler is built before its own token, the fourth, is
        // written: it holds the vector, not a copy of the values, and so sees all four later. The
        // size is fixed from the start, so the addresses given to the add_ calls stay valid.
        auto tokens = std::make_shared<std::vector<EventRegistrationToken>>(4);
        host.frame->add_NavigationStarting(
            callback<ICoreWebView2FrameNavigationStartingEventHandler>(
                [&host](ICoreWebView2Frame*, ICoreWebView2NavigationStartingEventArgs* navigation) {
                  LPWSTR uri = nullptr;
                  navigation->get_Uri(&uri);
                  host.frame_events.push_back("starting " + take_text(uri));
                  return S_OK;
                })
                .Get(),
            &(*tokens)[0]);
        host.frame->add_ContentLoading(callback<ICoreWebView2FrameContentLoadingEventHandler>(
                                           [&host](ICoreWebView2Frame*, ICoreWebView2ContentLoadingEventArgs*) {
                                             host.frame_events.emplace_back("loading");
                                             return S_OK;
                                           })
                                           .Get(),
                                       &(*tokens)[1]);
        host.frame->add_WebMessageReceived(
            callback<ICoreWebView2FrameWebMessageReceivedEventHandler>(
                [&host](ICoreWebView2Frame*, ICoreWebView2WebMessageReceivedEventArgs* message) {
                  LPWSTR text = nullptr;
                  LPWSTR source = nullptr;
                  message->TryGetWebMessageAsString(&text);
                  message->get_Source(&source);
                  const std::string reply = "reply(" + take_text(text) + " from " + take_text(source) + ")";
                  // Answers in the frame and not in the web view, so the script must show up among
                  // the frame's scripts and leave the main frame's list empty.
                  return host.frame->ExecuteScript(to_wide(reply).c_str(), nullptr);
                })
                .Get(),
            &(*tokens)[2]);
        // Takes back all four registrations, its own last and from inside its own call. The test
        // expects these removals as the final four entries of the frame's call list.
        created->add_Destroyed(callback<ICoreWebView2FrameDestroyedEventHandler>([&host, tokens](ICoreWebView2Frame*, IUnknown*) {
                                 host.frame_events.emplace_back("destroyed");
                                 host.frame->remove_NavigationStarting((*tokens)[0]);
                                 host.frame->remove_ContentLoading((*tokens)[1]);
                                 host.frame->remove_WebMessageReceived((*tokens)[2]);
                                 host.frame->remove_Destroyed((*tokens)[3]);
                                 return S_OK;
                               }).Get(),
                               &(*tokens)[3]);
        return S_OK;
      })
          .Get(),
      &token);
}

TEST_F(WebView2DoubleTest, AChildFrameHasDocumentsAndMessagesOfItsOwnUntilItIsDestroyed) {
  // The handler must be in place before add_frame, as a frame is announced once, when it is
  // created. The wait below makes sure of that.
  program_->later([this] { watch_frames(host_); });
  const WebViewDriver webview = provider_->webview();
  ASSERT_TRUE(webview.wait_for_call([](const std::string& call) { return call == "add_FrameCreated"; }, 5s));

  const auto frame = webview.add_frame("ads", "https://frames.example/");
  // Frames are numbered from 0 in the order they are added, and the frame_ calls below use that
  // number.
  ASSERT_EQ(frame, std::optional<std::size_t>(0));
  ASSERT_TRUE(webview.frame_post_message(0, "hi"));
  EXPECT_EQ(webview.frame_executed_scripts(0), (std::vector<std::string>{"reply(hi from https://frames.example/)"}));
  EXPECT_TRUE(webview.executed_scripts().empty()) << "the frame's script is not the main frame's";
  // The sender's next document is in place before its answer could run.
  ASSERT_TRUE(webview.frame_post_message(0, "bye", "https://frames.example/next"));
  EXPECT_EQ(webview.frame_url(0), "https://frames.example/next");

  ASSERT_TRUE(webview.remove_frame(0));
  // Adding the frame gives created, starting and loading. Sending "bye" along with a next address
  // gives the second starting and loading, and the removal gives destroyed. The messages
  // themselves leave no entry.
  EXPECT_EQ(host_.frame_events,
            (std::vector<std::string>{"created ads", "starting https://frames.example/", "loading",
                                      "starting https://frames.example/next", "loading", "destroyed"}));
  // The two ExecuteScript entries are the replies to "hi" and "bye", the second made although the
  // frame had already moved to its next document.
  EXPECT_EQ(webview.frame_calls(0),
            (std::vector<std::string>{"add_NavigationStarting", "add_ContentLoading", "add_WebMessageReceived",
                                      "add_Destroyed", "ExecuteScript", "ExecuteScript", "remove_NavigationStarting",
                                      "remove_ContentLoading", "remove_WebMessageReceived", "remove_Destroyed"}));
  EXPECT_TRUE(provider_->misuses().empty());

  // A destroyed frame raises nothing more and refuses calls.
  EXPECT_FALSE(webview.frame_post_message(0, "late"));
  EXPECT_FALSE(webview.frame_navigate(0, "https://frames.example/"));
  std::promise<HRESULT> executed;
  // The call goes through the program's thread so that it is refused for the destroyed frame and
  // not for the wrong thread. Waiting on the future keeps the local promise alive until the task
  // has set it.
  program_->later([this, &executed] { executed.set_value(host_.frame->ExecuteScript(L"1", nullptr)); });
  EXPECT_EQ(executed.get_future().get(), HRESULT_FROM_WIN32(ERROR_INVALID_STATE));
  EXPECT_EQ(provider_->misuses(), (std::vector<std::string>{"ExecuteScript called on a destroyed frame"}));
}

// What the double plays of the runtime's documented behaviour, one row each, with the page of
// Microsoft's WebView2 reference (reference/win32/...) or the feedback tracker's issue it follows.
TEST_F(WebView2DoubleTest, PlaysTheRuntimesDocumentedBehaviours) {
  program_->later([this] { watch_frames(host_); });
  const WebViewDriver webview = provider_->webview();
  ASSERT_TRUE(webview.wait_for_call([](const std::string& call) { return call == "add_FrameCreated"; }, 5s));
  // Runs work on the program's thread and waits for its end, so work may capture locals by
  // reference. With empty work it serves as a barrier: tasks queued earlier have run when it
  // returns. Calling it on the program's thread itself would wait forever, as the loop could not
  // reach the task.
  const auto on_program = [this](const std::function<void()>& work) {
    std::promise<void> done;
    program_->later([&] {
      work();
      done.set_value();
    });
    done.get_future().wait();
  };
  // One row of the table: the two texts only label a failure, and check does the testing.
  struct Behaviour {
    const char* what;
    const char* source;
    std::function<void()> check;
  };
  // The rows share one web view and run from top to bottom, so their order counts. For example,
  // the frame added in the third row is frame 0 and the parent of the nested frame in the fourth.
  const std::vector<Behaviour> behaviours = {
      {"a navigation's events come in their order", "icorewebview2#add_navigationstarting, concepts/navigation-events",
       [&] {
         ASSERT_TRUE(webview.start_document("http://orvanta.localhost/second.html"));
         const auto events = webview.navigation_events();
         // SetUp's navigation has left events of its own, so only the last six are compared.
         // Without this check, end() - 6 could point before the start of the vector.
         ASSERT_GE(events.size(), 6u);
         EXPECT_EQ(std::vector<std::string>(events.end() - 6, events.end()),
                   (std::vector<std::string>{"NavigationStarting", "SourceChanged", "ContentLoading", "HistoryChanged",
                                             "DOMContentLoaded", "NavigationCompleted"}));
       }},
      {"a script executed once NavigationStarting was raised runs in the new document", "icorewebview2#executescript",
       [&] {
         // Stops between NavigationStarting and the new document taking over, until
         // commit_navigation is called. The script is executed in that gap and must be booked
         // under the third page, not the second.
         ASSERT_TRUE(webview.begin_navigation("http://orvanta.localhost/third.html"));
         on_program([&] { host_.webview->ExecuteScript(L"late()", nullptr); });
         ASSERT_FALSE(webview.script_documents().empty());
         EXPECT_EQ(webview.script_documents().back(), "http://orvanta.localhost/third.html");
         EXPECT_TRUE(webview.commit_navigation());
       }},
      {"a frame's script before its ContentLoading runs nowhere, yet completes with S_OK and \"null\"",
       "icorewebview2frame2#executescript",
       [&] {
         ASSERT_EQ(webview.add_frame("loading", "https://frames.example/"), std::optional<std::size_t>(0));
         ASSERT_TRUE(webview.frame_begin_navigation(0, "https://frames.example/next"));
         // Shared with the completion handler, which may still be called after the wait below has
         // run out and this row has ended.
         auto completed = std::make_shared<std::promise<std::pair<HRESULT, std::string>>>();
         on_program([&] {
           host_.frame->ExecuteScript(L"early()", callback<ICoreWebView2ExecuteScriptCompletedHandler>(
                                                      [completed](HRESULT result, LPCWSTR value) {
                                                        completed->set_value({result, text_of(value)});
                                                        return S_OK;
                                                      })
                                                      .Get());
         });
         auto outcome = completed->get_future();
         // The time limit turns a completion that never comes into a failed row, where get() alone
         // would block the whole test.
         ASSERT_EQ(outcome.wait_for(5s), std::future_status::ready);
         EXPECT_EQ(outcome.get(), std::make_pair(S_OK, std::string("null")));
         // The script is kept apart from the executed ones: its caller was told S_OK and "null",
         // yet it never ran in a document.
         EXPECT_EQ(webview.frame_unrun_scripts(0), std::vector<std::string>{"early()"});
         EXPECT_TRUE(webview.frame_executed_scripts(0).empty());
         EXPECT_TRUE(webview.frame_commit_navigation(0));
       }},
      {"a frame inside a frame is told of by its parent's FrameCreated only",
       "icorewebview2frame7#add_framecreated, concepts/frames, feedback tracker #3216 and #2836",
       [&] {
         // The handler stays registered on the parent frame after this row has ended, so it holds
         // its own share of the list and not a reference to a local.
         auto nested = std::make_shared<std::vector<std::string>>();
         on_program([&] {
           ComPtr<ICoreWebView2Frame7> parent;
           // Child frames are announced through ICoreWebView2Frame7. Should the query fail, the
           // assertion leaves only this inner lambda, and on_program still signals its end.
           ASSERT_TRUE(SUCCEEDED(host_.frame.As(&parent)));
           EventRegistrationToken token{};
           parent->add_FrameCreated(callback<ICoreWebView2FrameChildFrameCreatedEventHandler>(
                                        [nested](ICoreWebView2Frame*, ICoreWebView2FrameCreatedEventArgs* args) {
                                          ComPtr<ICoreWebView2Frame> child;
                                          LPWSTR name = nullptr;
                                          if (SUCCEEDED(args->get_Frame(&child)) && SUCCEEDED(child->get_Name(&name))) {
                                            nested->push_back(take_text(name));
                                          }
                                          return S_OK;
                                        })
                                        .Get(),
                                    &token);
         });
         // The web view's own FrameCreated handler would add "created inner" to this list, so an
         // unchanged length shows that it was not called.
         const auto events_before = host_.frame_events.size();
         ASSERT_EQ(webview.add_nested_frame(0, "inner", "https://inner.example/"), std::optional<std::size_t>(1));
         // Lets the program's thread finish what was queued before, so that the lists it writes
         // are not read too early.
         on_program([] {});
         EXPECT_EQ(*nested, std::vector<std::string>{"inner"});
         EXPECT_EQ(host_.frame_events.size(), events_before) << "the web view's FrameCreated told of a nested frame";
       }},
      {"TryGetWebMessageAsString answers E_INVALIDARG for a message that is not a string",
       "icorewebview2webmessagereceivedeventargs#trygetwebmessageasstring",
       [&] {
         ASSERT_TRUE(webview.post_value_message("{\"cmd\":1}", "http://orvanta.localhost/index.html"));
         on_program([] {});
         ASSERT_FALSE(host_.string_results.empty());
         EXPECT_EQ(host_.string_results.back(), E_INVALIDARG);
       }},
      {"a deferral completed without a response lets the request go on to the network",
       "icorewebview2webresourcerequestedeventargs#getdeferral",
       [&] {
         // Ends in /unanswered, so answer_later completes the deferral without a response. The
         // handler was called and yet gives no answer, which is why raised and answered differ.
         const auto answer = webview.request("POST", "http://ipc.localhost/unanswered", {}, {}, 5s);
         EXPECT_TRUE(answer.raised);
         EXPECT_FALSE(answer.answered);
         EXPECT_TRUE(answer.to_network);
       }},
      {"a worker's request reaches only filters given its source kind", "icorewebview2_22",
       [&] {
         PageRequest request;
         request.url = "http://ipc.localhost/worker";
         request.source_kind = COREWEBVIEW2_WEB_RESOURCE_REQUEST_SOURCE_KINDS_SERVICE_WORKER;
         // The address fits the host's filter, but that filter takes documents only. The service
         // worker's bit is not among its kinds, so the request must not be raised.
         EXPECT_FALSE(webview.request(request, 5s).raised) << "AddWebResourceRequestedFilter took a worker's request";
         on_program([&] {
           ComPtr<ICoreWebView2_22> with_sources;
           ASSERT_TRUE(SUCCEEDED(host_.webview.As(&with_sources)));
           // The same pattern again, this time for service workers only. The request is sent a
           // second time unchanged, so the new filter alone accounts for the different outcome.
           with_sources->AddWebResourceRequestedFilterWithRequestSourceKinds(
               L"http://ipc.localhost/*", COREWEBVIEW2_WEB_RESOURCE_CONTEXT_ALL,
               COREWEBVIEW2_WEB_RESOURCE_REQUEST_SOURCE_KINDS_SERVICE_WORKER);
         });
         const auto answer = webview.request(request, 5s);
         // One web view exists and two filters now have this pattern, but only one takes the
         // worker's kind, so a single raise is expected. The 201 comes from the host's usual
         // handler.
         EXPECT_EQ(answer.raised_on, 1u);
         EXPECT_EQ(answer.status, 201);
       }},
  };
  for (const auto& behaviour : behaviours) {
    // Adds the row's text to each failure reported during the check, as the line number alone
    // would not say which behaviour was being tried.
    SCOPED_TRACE(std::string(behaviour.what) + " (" + behaviour.source + ")");
    // A failed ASSERT inside a check returns from that lambda only, so the rows after it still
    // run.
    behaviour.check();
  }
  // The text after << is evaluated only when the expectation fails, so front() is not called on an
  // empty list.
  EXPECT_TRUE(provider_->misuses().empty()) << provider_->misuses().front();
}

// The older AddWebResourceRequestedFilter misses the requests of a frame of another origin than
// the page's (icorewebview2_22); a frame of the page's own origin still meets it.
TEST_F(WebView2DoubleTest, OnAnOlderRuntimeAFrameOfAnotherOriginMissesTheFilters) {
  // Switched on after SetUp, so it has to affect the filter that prepare() has already added.
  provider_->play_runtime_without_source_filters();
  const WebViewDriver webview = provider_->webview();
  ASSERT_EQ(webview.add_frame("other", "https://frames.example/"), std::optional<std::size_t>(0));
  ASSERT_EQ(webview.add_frame("same", "http://orvanta.localhost/frame.html"), std::optional<std::size_t>(1));
  PageRequest request;
  request.url = "http://ipc.localhost/from-a-frame";
  request.frame = 0;
  const auto missed = webview.request(request, 5s);
  EXPECT_FALSE(missed.raised);
  EXPECT_TRUE(missed.to_network);
  // Only the frame changes; address, method and kind stay the same. Frame 1 has the page's scheme
  // and host, so the filter applies again and the host answers with 201.
  request.frame = 1;
  EXPECT_EQ(webview.request(request, 5s).status, 201);
}

// What the runtime does not support is written down: an empty reason phrase (feedback tracker
// #1706) and a message loop inside a handler (concepts/threading-model). (A parent window destroyed
// before its controller was closed needs the runtime's windows, so a display: the backend's tests
// show it.)
TEST_F(WebView2DoubleTest, WritesDownWhatTheRuntimeDoesNotSupport) {
  const WebViewDriver webview = provider_->webview();
  std::promise<void> prepared;
  program_->later([&] {
    ComPtr<ICoreWebView2WebResourceResponse> response;
    // The empty reason phrase is what this call is for. The result is left unchecked, because the
    // test looks only at what was written down as misuse.
    host_.environment->CreateWebResourceResponse(nullptr, 204, L"", L"", &response);
    EventRegistrationToken token{};
    // Added beside the handler MiniHost already has, so the message sent below reaches both, and
    // only this one runs a loop.
    host_.webview->add_WebMessageReceived(callback<ICoreWebView2WebMessageReceivedEventHandler>(
                                              [](ICoreWebView2*, ICoreWebView2WebMessageReceivedEventArgs*) {
                                                MSG message;
                                                // Empties the thread's queue and dispatches what it
                                                // finds while the handler is still on the stack,
                                                // which is the nested loop the double has to notice.
                                                while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
                                                  DispatchMessageW(&message);
                                                }
                                                return S_OK;
                                              })
                                              .Get(),
                                          &token);
    prepared.set_value();
  });
  // The task uses the test's locals by reference, and the new handler must be registered before
  // the message is sent, so the test waits here.
  prepared.get_future().wait();
  ASSERT_TRUE(webview.post_message("pumped", "http://orvanta.localhost/index.html"));
  // In the order they happened: the response was created while preparing, the loop ran only when
  // the message arrived.
  EXPECT_EQ(provider_->misuses(),
            (std::vector<std::string>{"CreateWebResourceResponse with an empty reason phrase",
                                      "a message loop ran inside a WebMessageReceived handler"}));
}

// One pattern tried on one address; name becomes the last part of the test's name.
struct WildcardCase {
  const char* name;
  const char* pattern;
  const char* uri;
  bool matches;
};

class WildcardTest : public testing::TestWithParam<WildcardCase> {};

TEST_P(WildcardTest, MatchesTheWholeUri) {
  EXPECT_EQ(wildcard_match(GetParam().pattern, GetParam().uri), GetParam().matches);
}

// LongerHost fails where the pattern's '/' meets a '.', with no earlier '*' to fall back on.
// AnySubdomain succeeds only after its first '*' has grown from "a" to "a.b". WholeUri finds its c
// but has Z left over, and as no later c follows, it fails. The lambda at the end supplies the
// names, which must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Filters, WildcardTest,
    testing::Values(WildcardCase{"AnyPath", "http://ipc.localhost/*", "http://ipc.localhost/greet", true},
                    WildcardCase{"EmptyRun", "http://ipc.localhost/*", "http://ipc.localhost/", true},
                    WildcardCase{"MissingSlash", "http://ipc.localhost/*", "http://ipc.localhost", false},
                    WildcardCase{"LongerHost", "http://ipc.localhost/*", "http://ipc.localhost.evil/x", false},
                    WildcardCase{"AnyScheme", "*://orvanta.localhost/*", "https://orvanta.localhost/a/b", true},
                    WildcardCase{"AnySubdomain", "http://*.localhost/*", "http://a.b.localhost/x", true},
                    WildcardCase{"OneCharacter", "http://h/?", "http://h/a", true},
                    WildcardCase{"OneCharacterOnly", "http://h/?", "http://h/ab", false},
                    WildcardCase{"Backtracking", "http://h/a*b*c", "http://h/aXbYbZc", true},
                    WildcardCase{"WholeUri", "http://h/a*b*c", "http://h/aXbYcZ", false}),
    [](const testing::TestParamInfo<WildcardCase>& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace orvanta::windows_backend::webview2_double
