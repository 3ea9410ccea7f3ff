// The Windows backend against the WebView2 double: the program's real start-up path builds its
// window on an X display under Wine, prepares the double's web view as it would a real one, and the
// test plays the page: its requests, its messages, the user's resize and close.

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <optional>
#include <thread>

#include "bridge/bridge_names.h"
#include "bridge/local_hosts.h"
#include "bridge/local_content/local_content_scheme.h"
#include "context/shell_config.h"
#include "page_actions.h"

namespace orvanta::windows_test {
namespace {

using namespace std::chrono_literals;

bool starts_with(const std::string& text, std::string_view prefix) { return text.starts_with(prefix); }

TEST(WindowsWebView, IsPreparedWholeBeforeItsFirstNavigationAndEndsWithTheSession) {
  TestProgram program;
  const auto webview2 = program.webview2;
  expect_clean_run(program, [&](const WebViewDriver& view, const std::string& key) {
    const auto calls = view.calls();
    const auto navigate = std::find_if(calls.begin(), calls.end(), [](const auto& c) { return starts_with(c, "Navigate "); });
    ASSERT_NE(navigate, calls.end());
    EXPECT_EQ(*navigate, "Navigate " + program.remote_origin + "/#/square");
    // Every script and every filter is in place before the first navigation, and none comes after.
    const auto before = [&](std::string_view prefix) {
      return std::count_if(calls.begin(), navigate, [&](const auto& c) { return starts_with(c, prefix); });
    };
    const auto after = [&](std::string_view prefix) {
      return std::count_if(navigate, calls.end(), [&](const auto& c) { return starts_with(c, prefix); });
    };
    EXPECT_EQ(before("AddScriptToExecuteOnDocumentCreated"), static_cast<long>(view.document_scripts().size()));
    EXPECT_EQ(after("AddScriptToExecuteOnDocumentCreated") + after("AddWebResourceRequestedFilter"), 0);
    EXPECT_GE(view.document_scripts().size(), 2u);
    EXPECT_FALSE(key.empty()) << "the page finds its invoke key";
    const std::vector<std::string> expected_filters = {"*" + local_content_host() + "* ALL",
                                                       "*" + std::string(local_hosts::kRequestChannel) + "* ALL"};
    for (const auto& filter : expected_filters) {
      EXPECT_NE(std::find(view.filters().begin(), view.filters().end(), filter), view.filters().end()) << filter;
    }
    EXPECT_EQ(before("add_WebResourceRequested") + before("add_WebMessageReceived"), 2);

    // The web view fills the client area, with the settings the definition asks for.
    RECT client{};
    GetClientRect(view.parent_window(), &client);
    const RECT bounds = view.bounds();
    EXPECT_TRUE(EqualRect(&client, &bounds));
    EXPECT_EQ(client.right, MulDiv(1280, GetDpiForWindow(view.parent_window()), 96));
    EXPECT_EQ(view.setting("IsScriptEnabled"), true);
    EXPECT_EQ(view.setting("IsWebMessageEnabled"), true);
    EXPECT_EQ(view.setting("IsZoomControlEnabled"), false);
    EXPECT_EQ(webview2->browser_arguments(),
              "--disable-features=msWebOOUI,msPdfOOUI,msSmartScreenProtection --autoplay-policy=no-user-gesture-required");
    const std::string folder = webview2->user_data_folder();
    EXPECT_TRUE(folder.ends_with(std::string("\\") + kApplicationIdentifier)) << folder;
    // The user logs off: the program ends at once, with 0.
    SendMessageW(view.parent_window(), WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF);
  });
  EXPECT_TRUE(webview2->webview().closed());
}

TEST(WindowsWebView, ServesTheStartPageAndTheRequestChannelAndDropsAWrongKey) {
  const TestProgram program = local_program();
  const auto outcome = expect_clean_run(program, [&](const WebViewDriver& view, const std::string& key) {
    EXPECT_EQ(view.source(), std::string(kLocalOrigin) + "/");

    const auto page = view.request("GET", std::string(kLocalOrigin) + "/", {}, {}, 10s);
    ASSERT_TRUE(page.answered) << "raised: " << page.raised;
    EXPECT_EQ(page.status, 200);
    EXPECT_EQ(page.reason, "OK");
    ASSERT_EQ(page.headers.size(), 2u);
    EXPECT_EQ(page.headers[0], std::make_pair(std::string("Access-Control-Allow-Origin"), std::string(kLocalOrigin)));
    EXPECT_EQ(page.headers[1].first, "Content-Type");
    EXPECT_TRUE(starts_with(page.headers[1].second, "text/html")) << page.headers[1].second;
    EXPECT_NE(text_of(page.body).find("</html>"), std::string::npos);

    ASSERT_FALSE(key.empty());
    const auto greeting = invoke(view, key, "greet", {{"name", "Wine"}});
    ASSERT_TRUE(greeting.answered);
    EXPECT_EQ(greeting.status, 200);
    ASSERT_NE(header(greeting, bridge_names::kOutcomeHeader), nullptr);
    EXPECT_EQ(outcome_of(greeting), "ok");
    EXPECT_EQ(text_of(greeting.body), "\"Hello, Wine! You've been greeted from C++!\"");

    // The local page the program served gets its grants.
    const auto version = invoke(view, key, "plugin:app|version", nlohmann::json::object());
    ASSERT_TRUE(version.answered);
    EXPECT_EQ(text_of(version.body), "\"1.0.2\"");

    // A wrong key gets no answer a page could read, yet the request ends: the runtime would send
    // a request left without a response on to the network. The program says so once, without
    // either key.
    std::string wrong = key;
    wrong[0] = wrong[0] == 'a' ? 'b' : 'a';
    const auto dropped = invoke(view, wrong, "greet", {{"name", "Wine"}}, 10s);
    EXPECT_TRUE(dropped.raised);
    ASSERT_TRUE(dropped.answered);
    EXPECT_EQ(dropped.status, 403);
    EXPECT_EQ(dropped.reason, "Forbidden");
    EXPECT_TRUE(dropped.headers.empty());
    EXPECT_TRUE(dropped.body.empty());

    // The hosts' spellings: served by the program, failed the same way, or left to the network.
    // As the runtime writes URLs: the host decoded and lower-cased.
    const auto named = view.request("GET", "http://u@orvanta.localhost/", {}, {}, 10s);
    ASSERT_TRUE(named.answered);
    EXPECT_EQ(named.status, 200);
    EXPECT_NE(text_of(named.body).find("</html>"), std::string::npos);
    const auto dotted = view.request("GET", "http://orvanta.localhost./", {}, {}, 10s);
    ASSERT_TRUE(dotted.answered);
    EXPECT_EQ(dotted.status, 403);
    for (const char* other : {"https://orvanta.io/", "http://orvanta.localhost:8080/", "http://orvanta.example.test/"}) {
      const auto network = view.request("GET", other, {}, {}, 10s);
      EXPECT_FALSE(network.answered) << other;
    }
    PostMessageW(view.parent_window(), WM_CLOSE, 0, 0);
  });
  EXPECT_NE(outcome.error_output.find("dropped a command request that presented a wrong invoke key"),
            std::string::npos)
      << outcome.error_output;
  EXPECT_EQ(std::count(outcome.error_output.begin(), outcome.error_output.end(), '\n'), 1) << outcome.error_output;
}

// What the request channel answers over the Windows transport, origin by origin, as on Linux.
TEST(WindowsWebView, TheRequestChannelAnswersByOriginAndRule) {
  struct Case {
    std::string name;
    std::string method;
    std::string command;
    std::optional<std::string> origin;  // none: no Origin header
    std::string content_type;
    int status;
    std::string outcome;  // the outcome header, "" for none
    std::string body;
  };
  TestProgram program;
  const std::string remote = program.remote_origin;
  const std::vector<Case> cases = {
      {"remote greet", "POST", "greet", remote, "application/json", 200, "ok",
       "\"Hello, remote! You've been greeted from C++!\""},
      {"remote window query", "POST", "plugin:window|title", remote, "application/json", 200, "error",
       "\"Command plugin:window|title not allowed by ACL\""},
      // No document the program served has that origin here: the header alone makes nothing local.
      {"local app query", "POST", "plugin:app|version", kLocalOrigin, "application/json", 200, "error",
       "\"Command plugin:app|version not allowed by ACL\""},
      {"GET", "GET", "greet", remote, "application/json", 405, "", "only POST and OPTIONS are allowed"},
      {"unknown content type", "POST", "greet", remote, "text/html", 500, "", "content type text/html is not implemented"},
  };
  expect_clean_run(program, [&](const WebViewDriver& view, const std::string& key) {
    for (const auto& c : cases) {
      PageRequest request = invoke_request(key, c.command, {{"name", "remote"}}, c.origin, c.content_type);
      request.method = c.method;
      const auto answer = view.request(request, 10s);
      ASSERT_TRUE(answer.answered) << c.name;
      EXPECT_EQ(answer.status, c.status) << c.name;
      const std::string* outcome_header = header(answer, bridge_names::kOutcomeHeader);
      EXPECT_EQ(outcome_header ? *outcome_header : "", c.outcome) << c.name;
      EXPECT_EQ(text_of(answer.body), c.body) << c.name;
      ASSERT_NE(header(answer, "Access-Control-Allow-Origin"), nullptr) << c.name;
      EXPECT_EQ(*header(answer, "Access-Control-Allow-Origin"), "*") << c.name;
    }
    const auto preflight = view.request("OPTIONS", request_channel_url("greet"), {}, {}, 10s);
    ASSERT_TRUE(preflight.answered);
    EXPECT_EQ(preflight.status, 200);
    ASSERT_NE(header(preflight, "Access-Control-Allow-Headers"), nullptr);
    EXPECT_EQ(*header(preflight, "Access-Control-Allow-Headers"), "*");
    PostMessageW(view.parent_window(), WM_CLOSE, 0, 0);
  });
}

TEST(WindowsWebView, AnswersAMessageInTheDocumentThatSentIt) {
  const TestProgram program = local_program();
  expect_clean_run(program, [&](const WebViewDriver& view, const std::string& key) {
    const nlohmann::json message = {{"cmd", "greet"},
                                    {"callback", 7},
                                    {"error", 8},
                                    {"payload", {{"name", "Wine"}}},
                                    {"options", {{"customProtocolIpcBlocked", true}}},
                                    {bridge_names::kInvokeKeyField, key}};
    // A value that is no string (TryGetWebMessageAsString refuses it) is no message of the bridge's.
    nlohmann::json unread = message;
    unread["callback"] = 5;
    ASSERT_TRUE(view.post_value_message(unread.dump(), std::string(kLocalOrigin) + "/"));
    ASSERT_TRUE(view.post_message(message.dump(), std::string(kLocalOrigin) + "/"));
    EXPECT_TRUE(view.wait_for_script(
        [](const std::string& script) {
          return script.find("runCallback(7, \"Hello, Wine! You've been greeted from C++!\")") != std::string::npos;
        },
        10s))
        << (view.executed_scripts().empty() ? std::string("no script ran") : view.executed_scripts().back());
    EXPECT_TRUE(std::none_of(view.executed_scripts().begin(), view.executed_scripts().end(), [](const std::string& script) {
      return script.find("runCallback(5") != std::string::npos || starts_with(script, "console.error(");
    })) << "a value that is not a string was read as a message";
    // A text that is no message gets the reader's error in the page's console.
    ASSERT_TRUE(view.post_message("{not json", std::string(kLocalOrigin) + "/"));
    EXPECT_TRUE(view.wait_for_script([](const std::string& script) { return starts_with(script, "console.error("); }, 10s));
    PostMessageW(view.parent_window(), WM_CLOSE, 0, 0);
  });
}

TEST(WindowsWebView, FollowsItsWindowAndItsCloseListener) {
  const TestProgram program = local_program();
  const auto webview2 = program.webview2;
  expect_clean_run(program, [&](const WebViewDriver& view, const std::string& key) {
    const HWND window = view.parent_window();
    const auto resize = invoke(view, key, "plugin:event|listen", listen_arguments("orvanta://resize", 41));
    ASSERT_TRUE(resize.answered);
    ASSERT_EQ(outcome_of(resize), "ok") << text_of(resize.body);

    // The user makes the window larger: the web view follows, and the page hears the client size.
    const std::string size = grow_window(window);
    RECT client{};
    GetClientRect(window, &client);
    EXPECT_TRUE(view.wait_for_call([&](const std::string& call) {
      return call == "put_Bounds 0 0 " + std::to_string(client.right) + " " + std::to_string(client.bottom);
    }, 10s));
    EXPECT_TRUE(emitted(view, "resize", size)) << size;

    // A page listening for the close request keeps the window open.
    const auto close = invoke(view, key, "plugin:event|listen", listen_arguments("orvanta://close-requested", 42));
    ASSERT_EQ(outcome_of(close), "ok") << text_of(close.body);
    PostMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_TRUE(view.wait_for_script([](const std::string& script) {
      return script.find("event: 'orvanta://close-requested'") != std::string::npos;
    }, 10s));
    Sleep(300);
    EXPECT_TRUE(IsWindow(window));

    // Once it stops listening, the next close ends the program.
    const auto event_id = nlohmann::json::parse(text_of(close.body), nullptr, false);
    const auto unlisten = invoke(view, key, "plugin:event|unlisten", {{"event", "orvanta://close-requested"}, {"eventId", event_id}});
    ASSERT_EQ(outcome_of(unlisten), "ok") << text_of(unlisten.body);
    PostMessageW(window, WM_CLOSE, 0, 0);
  });
  EXPECT_TRUE(webview2->webview().closed());
}

// A greeting over the message channel, answered by a script that calls the callback directly.
std::string greeting_message(const std::string& key, int callback) {
  // The error id is the callback id plus one, so callers have to leave a gap between their
  // callbacks. The tests use 7, 9 and 11, which take 8, 10 and 12 for errors.
  return nlohmann::json{{"cmd", "greet"},
                        {"callback", callback},
                        {"error", callback + 1},
                        {"payload", {{"name", "frame"}}},
                        {"options", {{"customProtocolIpcBlocked", true}}},
                        {bridge_names::kInvokeKeyField, key}}
      .dump();
}

bool answers(const std::string& script, int callback) {
  // The bracket before the number and the comma after it keep one id from matching inside another,
  // such as 1 in 11. The text stops after the name, so the rest of the greeting is not checked.
  return script.find("runCallback(" + std::to_string(callback) + ", \"Hello, frame!") != std::string::npos;
}

bool any_answers(const std::vector<std::string>& scripts, int callback) {
  return std::any_of(scripts.begin(), scripts.end(), [&](const auto& script) { return answers(script, callback); });
}

TEST(WindowsWebView, AnswersAFrameInItsOwnDocumentAndOnlyWhileThatDocumentIsCurrent) {
  const TestProgram program = local_program();
  expect_clean_run(program, [&](const WebViewDriver& view, const std::string& key) {
    const auto frame = view.add_frame("remote", "https://frames.example/");
    ASSERT_TRUE(frame.has_value());

    ASSERT_TRUE(view.frame_post_message(*frame, greeting_message(key, 7)));
    EXPECT_TRUE(view.wait_for_frame_script(*frame, [](const std::string& script) { return answers(script, 7); }, 10s))
        << "frame scripts: " << view.frame_executed_scripts(*frame).size();

    // The frame sends and moves on to a new document before the answer can run: the answer was
    // for the old document, so it runs nowhere. The new document's own question, sent after it,
    // is answered after it would have been.
    ASSERT_TRUE(view.frame_post_message(*frame, greeting_message(key, 9), "https://frames.example/next"));
    ASSERT_TRUE(view.frame_post_message(*frame, greeting_message(key, 11)));
    EXPECT_TRUE(view.wait_for_frame_script(*frame, [](const std::string& script) { return answers(script, 11); }, 10s));
    EXPECT_FALSE(any_answers(view.frame_executed_scripts(*frame), 9));

    // None of it ran in the main frame.
    for (const int callback : {7, 9, 11}) EXPECT_FALSE(any_answers(view.executed_scripts(), callback)) << callback;
    PostMessageW(view.parent_window(), WM_CLOSE, 0, 0);
  });
}

// Only the program makes windows: a window a page asks for, by script or by a link with a target,
// from the remote page or the local one, is refused before it opens, so no popup runs without the
// program's scripts and filters (and none is there to open popups of its own).
TEST(WindowsWebView, RefusesEveryWindowAPageAsksFor) {
  for (const bool local_page : {false, true}) {
    TestProgram program;
    if (local_page) program.windows = {local_window()};
    const auto webview2 = program.webview2;
    const std::vector<std::string> asked = {program.remote_origin + "/popup/open", program.remote_origin + "/popup/link",
                                            "http://orvanta.localhost/index.html", "about:blank"};
    const auto outcome = run_page(program, [&](const WebViewDriver& view, const std::string&) {
      EXPECT_TRUE(view.request_new_window(asked[0], true));
      EXPECT_TRUE(view.request_new_window(asked[1], true));
      EXPECT_TRUE(view.request_new_window(asked[2], false));
      EXPECT_TRUE(view.request_new_window(asked[3], false));
      EXPECT_EQ(view.unprepared_popups(), std::vector<std::string>{});
      EXPECT_EQ(view.refused_popups(), asked);
      PostMessageW(view.parent_window(), WM_CLOSE, 0, 0);
    });
    EXPECT_EQ(outcome.status, 0) << outcome.error_output;
    // The refusal is in place before the first navigation.
    const auto calls = webview2->webview().calls();
    const auto navigate = std::find_if(calls.begin(), calls.end(), [](const auto& c) { return starts_with(c, "Navigate "); });
    EXPECT_NE(std::find(calls.begin(), navigate, "add_NewWindowRequested"), navigate) << local_page;
    EXPECT_EQ(webview2->webview_count(), 1u);
    EXPECT_EQ(webview2->misuses(), std::vector<std::string>{});
  }
}

// A remote page with the program's own local page in a frame, on a runtime whose filters take
// every frame's requests: a request carrying the local origin belongs to the frame's document, for
// as long as the frame has it.
TEST(WindowsWebView, TiesARequestToTheFrameWhoseOriginItCarries) {
  TestProgram program;
  expect_clean_run(program, [&](const WebViewDriver& view, const std::string& key) {
    const HWND window = view.parent_window();
    const auto frame = view.add_frame("local", std::string(kLocalOrigin) + "/");
    ASSERT_TRUE(frame.has_value());

    const nlohmann::json listen = listen_arguments("orvanta://resize", 41);
    const auto listened = invoke(view, key, "plugin:event|listen", listen);
    ASSERT_TRUE(listened.answered);
    ASSERT_EQ(outcome_of(listened), "ok") << text_of(listened.body);
    const auto is_listener = [](const std::string& script) { return script.find("handlerId: 41") != std::string::npos; };
    const auto frame_scripts = view.frame_executed_scripts(*frame);
    EXPECT_EQ(std::count_if(frame_scripts.begin(), frame_scripts.end(), is_listener), 1);
    EXPECT_TRUE(std::none_of(view.executed_scripts().begin(), view.executed_scripts().end(), is_listener));

    // The window's resize reaches the listener in the frame.
    const std::string size = grow_window(window);
    EXPECT_TRUE(view.wait_for_frame_script(*frame, [&](const std::string& script) {
      return script.find("event: 'orvanta://resize', payload: " + size) != std::string::npos;
    }, 10s)) << size;

    // Once the frame is gone, no document has that origin, and a request that no document of the
    // program's sent is not local content.
    ASSERT_TRUE(view.remove_frame(*frame));
    const auto orphan = invoke(view, key, "plugin:event|listen", listen);
    ASSERT_TRUE(orphan.answered);
    EXPECT_EQ(outcome_of(orphan), "error");
    EXPECT_EQ(text_of(orphan.body), "\"Command plugin:event|listen not allowed by ACL\"");
    PostMessageW(window, WM_CLOSE, 0, 0);
  });
}

// A remote page with the program's own local page in a frame. A runtime that cannot filter by
// request source misses the requests of such a frame, which then go to the network, so the frame's
// document is not the program's: a request carrying its origin gets no local grant.
TEST(WindowsWebView, AFrameOfTheLocalAddressIsNotLocalWhereTheFiltersMissItsRequests) {
  TestProgram program;
  const auto webview2 = program.webview2;
  webview2->play_runtime_without_source_filters();
  expect_clean_run(program, [&](const WebViewDriver& view, const std::string& key) {
    const auto frame = view.add_frame("local", std::string(kLocalOrigin) + "/");
    ASSERT_TRUE(frame.has_value());

    const nlohmann::json listen = listen_arguments("orvanta://resize", 41);
    const auto listened = invoke(view, key, "plugin:event|listen", listen);
    ASSERT_TRUE(listened.answered);
    ASSERT_EQ(outcome_of(listened), "error");
    EXPECT_EQ(text_of(listened.body), "\"Command plugin:event|listen not allowed by ACL\"");
    const auto is_listener = [](const std::string& script) { return script.find("handlerId: 41") != std::string::npos; };
    const auto frame_scripts = view.frame_executed_scripts(*frame);
    EXPECT_TRUE(std::none_of(frame_scripts.begin(), frame_scripts.end(), is_listener));
    EXPECT_TRUE(std::none_of(view.executed_scripts().begin(), view.executed_scripts().end(), is_listener));
    // The frame's own requests miss that runtime's filters and go to the network.
    PageRequest from_frame = invoke_request(key, "plugin:event|listen", listen);
    from_frame.frame = *frame;
    const auto missed = view.request(from_frame, 10s);
    EXPECT_FALSE(missed.raised);
    EXPECT_TRUE(missed.to_network);
    PostMessageW(view.parent_window(), WM_CLOSE, 0, 0);
  });
}

// What the page's bridge does with an answer whose body cannot be read as its content type: it
// sends the same message again over the message channel.
bool makes_the_page_fall_back(const RecordedResponse& answer) {
  const std::string* type = header(answer, "Content-Type");
  const std::string* allowed = header(answer, "Access-Control-Allow-Origin");
  return answer.answered && type && *type == "application/json" && allowed && *allowed == "*" &&
         header(answer, bridge_names::kOutcomeHeader) == nullptr &&
         nlohmann::json::parse(text_of(answer.body), nullptr, false).is_discarded();
}

// The runtime may hand over a request before the network stack has added its Origin header, and a
// POST's content may arrive as null: the shell guesses neither, and the page's bridge sends the
// message again over the message channel, where the sender is known.
TEST(WindowsWebView, ARequestChannelPostWithoutItsOriginOrItsBodyIsSentAgainOverTheMessageChannel) {
  struct Case {
    std::string name;
    bool with_origin;
    bool with_body;
  };
  const std::vector<Case> cases = {{"no origin", false, true}, {"no body", true, false}, {"neither", false, false}};
  const TestProgram program = local_program();
  expect_clean_run(program, [&](const WebViewDriver& view, const std::string& key) {
    for (const auto& c : cases) {
      PageRequest request =
          invoke_request(key, "greet", {{"name", "Wine"}}, c.with_origin ? std::optional<std::string>(kLocalOrigin) : std::nullopt);
      if (!c.with_body) request.body.clear();
      const auto answer = view.request(request, 10s);
      EXPECT_TRUE(makes_the_page_fall_back(answer)) << c.name << ": " << answer.status << " " << text_of(answer.body);
    }
    // A whole POST is still answered on the request channel.
    const auto whole = invoke(view, key, "greet", {{"name", "Wine"}});
    EXPECT_EQ(text_of(whole.body), "\"Hello, Wine! You've been greeted from C++!\"");
    PostMessageW(view.parent_window(), WM_CLOSE, 0, 0);
  });
}

// Once the main frame's NavigationStarting has been raised, a script executed runs in the new
// document: an answer for the old one must never be executed from then on.
TEST(WindowsWebView, AnAnswerNeverRunsOnceTheMainFrameHasStartedItsNextNavigation) {
  const TestProgram program = local_program();
  expect_clean_run(program, [&](const WebViewDriver& view, const std::string& key) {
    const std::string first = std::string(kLocalOrigin) + "/";
    const std::string next = std::string(kLocalOrigin) + "/next.html";
    ASSERT_TRUE(view.post_message_then_navigate(greeting_message(key, 7), first, next));
    Sleep(300);
    ASSERT_TRUE(view.commit_navigation());
    ASSERT_TRUE(view.post_message(greeting_message(key, 11), next));
    EXPECT_TRUE(view.wait_for_script([](const std::string& script) { return answers(script, 11); }, 10s));
    EXPECT_FALSE(any_answers(view.executed_scripts(), 7)) << "the old document's answer ran in the new one";
    PostMessageW(view.parent_window(), WM_CLOSE, 0, 0);
  });
}

// A frame's ExecuteScript before the frame's ContentLoading runs nothing and still completes as if
// it had; so the frame's document ends with its NavigationStarting.
TEST(WindowsWebView, AFramesAnswerIsNotExecutedWhileTheFrameLoadsItsNextDocument) {
  const TestProgram program = local_program();
  expect_clean_run(program, [&](const WebViewDriver& view, const std::string& key) {
    const auto frame = view.add_frame("remote", "https://frames.example/");
    ASSERT_TRUE(frame.has_value());
    ASSERT_TRUE(view.frame_post_message_then_begin_navigation(*frame, greeting_message(key, 9), "https://frames.example/next"));
    Sleep(300);
    ASSERT_TRUE(view.frame_commit_navigation(*frame));
    ASSERT_TRUE(view.frame_post_message(*frame, greeting_message(key, 11)));
    EXPECT_TRUE(view.wait_for_frame_script(*frame, [](const std::string& script) { return answers(script, 11); }, 10s));
    EXPECT_FALSE(any_answers(view.frame_executed_scripts(*frame), 9));
    EXPECT_EQ(view.frame_unrun_scripts(*frame), std::vector<std::string>{}) << "a script was given to a loading frame";
    PostMessageW(view.parent_window(), WM_CLOSE, 0, 0);
  });
}

// Web messages are not ordered with the navigation events: one sent by the document before last
// can arrive once the next document has opened. Its Source names its sender.
TEST(WindowsWebView, DropsAMessageWhoseSenderIsNotTheDocumentItWouldBeChargedTo) {
  const TestProgram program = local_program();
  expect_clean_run(program, [&](const WebViewDriver& view, const std::string& key) {
    const std::string local = std::string(kLocalOrigin) + "/";
    const std::string remote = program.remote_origin + "/";
    ASSERT_TRUE(view.start_document(remote));
    // Sent by the local page before it left, delivered to the remote page's time.
    ASSERT_TRUE(view.post_message(greeting_message(key, 7), local));
    ASSERT_TRUE(view.post_message(greeting_message(key, 11), remote));
    EXPECT_TRUE(view.wait_for_script([](const std::string& script) { return answers(script, 11); }, 10s));
    Sleep(300);
    EXPECT_FALSE(any_answers(view.executed_scripts(), 7)) << "a message was charged to a document that did not send it";
    PostMessageW(view.parent_window(), WM_CLOSE, 0, 0);
  });
}

// Only the parent frame tells of a frame inside a frame (ICoreWebView2Frame7).
TEST(WindowsWebView, AnswersAFrameInsideAFrameInItsOwnDocument) {
  const TestProgram program = local_program();
  expect_clean_run(program, [&](const WebViewDriver& view, const std::string& key) {
    const auto outer = view.add_frame("outer", "https://frames.example/");
    ASSERT_TRUE(outer.has_value());
    const auto inner = view.add_nested_frame(*outer, "inner", "https://inner.example/");
    ASSERT_TRUE(inner.has_value());
    ASSERT_TRUE(view.frame_post_message(*inner, greeting_message(key, 7)));
    EXPECT_TRUE(view.wait_for_frame_script(*inner, [](const std::string& script) { return answers(script, 7); }, 10s));
    EXPECT_FALSE(any_answers(view.frame_executed_scripts(*outer), 7));
    EXPECT_FALSE(any_answers(view.executed_scripts(), 7));
    // Its next document is its own too, and the old one's answer runs nowhere.
    ASSERT_TRUE(view.frame_post_message(*inner, greeting_message(key, 9), "https://inner.example/next"));
    ASSERT_TRUE(view.frame_post_message(*inner, greeting_message(key, 11)));
    EXPECT_TRUE(view.wait_for_frame_script(*inner, [](const std::string& script) { return answers(script, 11); }, 10s));
    EXPECT_FALSE(any_answers(view.frame_executed_scripts(*inner), 9));
    PostMessageW(view.parent_window(), WM_CLOSE, 0, 0);
  });
}

// A service worker's or shared worker's request is raised on every web view of the profile whose
// filter takes that kind: one web view takes them, so one answer is made for each.
TEST(WindowsWebView, AWorkersRequestReachesOneWebViewOfTheProfile) {
  TestProgram program;
  WindowDefinition second = local_window();
  second.label = "second";
  program.windows = {local_window(), second};
  const auto webview2 = program.webview2;
  const auto outcome = run_program(program, [&] {
    ASSERT_TRUE(webview2->wait_for_webviews(2, 60s));
    ASSERT_TRUE(webview2->webview(0).wait_for_navigation(60s));
    ASSERT_TRUE(webview2->webview(1).wait_for_navigation(60s));
    for (const auto kind : {COREWEBVIEW2_WEB_RESOURCE_REQUEST_SOURCE_KINDS_SERVICE_WORKER,
                            COREWEBVIEW2_WEB_RESOURCE_REQUEST_SOURCE_KINDS_SHARED_WORKER}) {
      windows_backend::webview2_double::PageRequest request;
      request.url = std::string(kLocalOrigin) + "/";
      request.source_kind = kind;
      const auto answer = webview2->webview(1).request(request, 10s);
      EXPECT_EQ(answer.raised_on, 1u) << kind;
      EXPECT_TRUE(answer.answered) << kind;
      EXPECT_EQ(answer.status, 200) << kind;
    }
    // A document's request still reaches its own web view, whichever that is.
    for (const std::size_t index : {0u, 1u}) {
      const auto page = webview2->webview(index).request("GET", std::string(kLocalOrigin) + "/", {}, {}, 10s);
      EXPECT_EQ(page.raised_on, 1u) << index;
      EXPECT_EQ(page.status, 200) << index;
    }
    PostMessageW(webview2->webview(0).parent_window(), WM_CLOSE, 0, 0);
    PostMessageW(webview2->webview(1).parent_window(), WM_CLOSE, 0, 0);
  });
  EXPECT_EQ(outcome.status, 0) << outcome.error_output;
  EXPECT_EQ(webview2->misuses(), std::vector<std::string>{});
}

// The window is closed while a command's request waits for its route. The runtime closes a web
// view whose parent window is destroyed, so the shell closes it first; and a request it took is
// refused then, since one left without a response would go on to the network.
TEST(WindowsWebView, ClosesTheWebViewBeforeItsWindowAndRefusesARequestStillWaiting) {
  const TestProgram program = local_program();
  expect_clean_run(program, [&](const WebViewDriver& view, const std::string& key) {
    const HWND window = view.parent_window();
    const auto waiting = view.request(invoke_request(key, "greet", {{"name", "Wine"}}), 10s,
                                      [window] { SendMessageW(window, WM_CLOSE, 0, 0); });
    EXPECT_TRUE(waiting.raised);
    EXPECT_FALSE(waiting.to_network);
    ASSERT_TRUE(waiting.answered);
    EXPECT_EQ(waiting.status, 403);
    EXPECT_TRUE(waiting.body.empty());
    EXPECT_TRUE(view.closed());
  });
}

TEST(WindowsWebView, APagesMenuBarIsDrawnOnItsWindowAndAChoiceReachesThePage) {
  const TestProgram program = local_program();
  expect_clean_run(program, [&](const WebViewDriver& view, const std::string& key) {
    const HWND window = view.parent_window();
    const nlohmann::json items = {{{"id", "save"}, {"text", "Save"}}, {{"id", "quit"}, {"text", "Leave"}}};
    const auto made = invoke(view, key, "plugin:menu|new", {{"kind", "Menu"}, {"options", {{"items", items}}}});
    ASSERT_EQ(outcome_of(made), "ok") << text_of(made.body);
    const auto rid = nlohmann::json::parse(text_of(made.body))[0];
    const auto listen = invoke(view, key, "plugin:event|listen", listen_arguments("orvanta://menu-event", 43));
    ASSERT_EQ(outcome_of(listen), "ok") << text_of(listen.body);
    const auto set = invoke(view, key, "plugin:menu|set_as_window_menu", {{"rid", rid}, {"kind", "Menu"}});
    ASSERT_EQ(outcome_of(set), "ok") << text_of(set.body);

    const HMENU bar = GetMenu(window);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(GetMenuItemCount(bar), 2);
    // The user picks "Save": the page hears the item's id.
    PostMessageW(window, WM_COMMAND, MAKEWPARAM(GetMenuItemID(bar, 0), 0), 0);
    EXPECT_TRUE(emitted(view, "menu-event", "\"save\""));
    PostMessageW(window, WM_CLOSE, 0, 0);
  });
}

}  // namespace
}  // namespace orvanta::windows_test
