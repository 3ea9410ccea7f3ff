// The Windows backend against what the WebView2 runtime does beyond answering calls, as the double
// plays it: the runtime's own drop targets inside the window, focus that stays outside the page
// until it is moved there, one browser per user-data folder, a minimised window, failing processes.

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <optional>

#include "page_actions.h"
#include "platform/os/win32/wide_text.h"

namespace orvanta::windows_test {
namespace {

using namespace std::chrono_literals;
using windows_backend::webview2_double::DragEnd;

TEST(WindowsWebViewDrops, TheShellTakesDroppedFilesFromThePageAndReportsThem) {
  const TestProgram program = local_program();
  expect_clean_run(program, [&](const WebViewDriver& view, const std::string& key) {
    for (const char* event : {"drag-enter", "drag-over", "drag-drop", "drag-leave"}) {
      ASSERT_EQ(outcome_of(invoke(view, key, "plugin:event|listen",
                                  listen_arguments(std::string("orvanta://") + event, 50, "Webview"))),
                "ok")
          << event;
    }
    const auto dropped = view.drag_files({L"C:\\users\\Public\\notes.txt", L"C:\\two words\\b.png"}, POINT{40, 30},
                                         DragEnd::Drop);
    ASSERT_TRUE(dropped.found_target);
    EXPECT_EQ(dropped.enter_effect, static_cast<DWORD>(DROPEFFECT_COPY));
    EXPECT_EQ(dropped.drop_effect, static_cast<DWORD>(DROPEFFECT_COPY));
    const std::string paths = R"(["C:\\users\\Public\\notes.txt","C:\\two words\\b.png"])";
    EXPECT_TRUE(emitted(view, "drag-enter", "{\"paths\":" + paths + ",\"position\":{\"x\":40,\"y\":30}}"));
    EXPECT_TRUE(emitted(view, "drag-over", "{\"position\":{\"x\":41,\"y\":31}}"));
    EXPECT_TRUE(emitted(view, "drag-drop", "{\"paths\":" + paths + ",\"position\":{\"x\":41,\"y\":31}}"));

    ASSERT_TRUE(view.drag_files({L"C:\\left.txt"}, POINT{5, 5}, DragEnd::Leave).found_target);
    EXPECT_TRUE(emitted(view, "drag-leave", "null"));
    // No file reached the page.
    EXPECT_EQ(view.page_drag_calls(), std::vector<std::string>{});
    PostMessageW(view.parent_window(), WM_CLOSE, 0, 0);
  });
}

TEST(WindowsWebViewDrops, WithoutDragDropEnabledThePageKeepsItsOwnDrops) {
  TestProgram program = local_program();
  program.windows[0].drag_drop_enabled = false;
  expect_clean_run(program, [&](const WebViewDriver& view, const std::string&) {
    EXPECT_TRUE(view.drag_files({L"C:\\a.txt"}, POINT{10, 10}, DragEnd::Drop).found_target);
    EXPECT_EQ(view.page_drag_calls(), (std::vector<std::string>{"DragEnter", "DragOver", "Drop"}));
    PostMessageW(view.parent_window(), WM_CLOSE, 0, 0);
  });
}

TEST(WindowsWebViewFocus, ThePageHasTheKeyboardAfterStartUpAndAfterTheWindowIsActivatedAgain) {
  TestProgram program;
  expect_clean_run(program, [&](const WebViewDriver& view, const std::string&) {
    EXPECT_TRUE(eventually([&] { return view.page_has_focus(); })) << "after start-up";
    // The user goes to another window and comes back.
    const HWND host = view.parent_window();
    HWND other = nullptr;
    ASSERT_TRUE(view.run_on_thread([&] {
      other = CreateWindowExW(0, L"STATIC", L"another program", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 100,
                              nullptr, nullptr, nullptr, nullptr);
      SetForegroundWindow(other);
      SetActiveWindow(other);
    }));
    EXPECT_FALSE(view.page_has_focus()) << "another window is active";
    ASSERT_TRUE(view.run_on_thread([&] {
      SetForegroundWindow(host);
      SetActiveWindow(host);
    }));
    EXPECT_TRUE(eventually([&] { return view.page_has_focus(); })) << "after activation";
    view.run_on_thread([&] { DestroyWindow(other); });
    PostMessageW(host, WM_CLOSE, 0, 0);
  });
}

// The runtime refuses a second browser on one user-data folder with other options; windows that
// ask for other arguments, a proxy or extensions still all open, on the first window's browser.
TEST(WindowsWebViewEnvironment, WindowsWithOtherBrowserArgumentsShareTheFirstWindowsBrowser) {
  TestProgram program;
  WindowDefinition first = local_window();
  first.browser_extensions_enabled = true;
  WindowDefinition own_arguments = local_window("arguments");
  own_arguments.additional_browser_args = "--lang=de --disable-gpu";
  WindowDefinition proxied = local_window("proxied");
  proxied.proxy_url = "http://127.0.0.1:3128";
  program.windows = {first, own_arguments, proxied};
  const auto webview2 = program.webview2;
  const auto outcome = run_program(program, [&] {
    ASSERT_TRUE(webview2->wait_for_webviews(3, 60s));
    for (std::size_t i = 0; i < 3; ++i) EXPECT_TRUE(webview2->webview(i).wait_for_navigation(20s)) << i;
    const auto environments = webview2->environments();
    for (const auto& environment : environments) EXPECT_EQ(environment.result, S_OK) << environment.browser_arguments;
    ASSERT_FALSE(environments.empty());
    EXPECT_TRUE(environments.front().browser_extensions);
    EXPECT_FALSE(environments.front().target_version.empty());
    wchar_t display[LOCALE_NAME_MAX_LENGTH] = {};
    LCIDToLocaleName(MAKELCID(GetUserDefaultUILanguage(), SORT_DEFAULT), display, LOCALE_NAME_MAX_LENGTH, 0);
    EXPECT_EQ(environments.front().language, windows_backend::to_utf8(display));
  });
  EXPECT_EQ(outcome.status, 0) << outcome.error_output;
}

struct MinimiseCase {
  std::string name;
  std::optional<BackgroundThrottling> throttling;
  std::vector<std::string> minimised;  // the web view's calls the minimise makes, in order
  std::vector<std::string> restored;   // and the restore
};

class WindowsWebViewMinimised : public testing::TestWithParam<MinimiseCase> {};

std::vector<std::string> visibility_calls(const std::vector<std::string>& calls, std::size_t from) {
  std::vector<std::string> kept;
  for (std::size_t i = from; i < calls.size(); ++i) {
    if (calls[i].starts_with("put_IsVisible") || calls[i] == "TrySuspend" || calls[i] == "Resume") kept.push_back(calls[i]);
  }
  return kept;
}

TEST_P(WindowsWebViewMinimised, HidesThePageAsItsThrottlingAllows) {
  const MinimiseCase& c = GetParam();
  TestProgram program = local_program();
  program.windows[0].background_throttling = c.throttling;
  expect_clean_run(program, [&](const WebViewDriver& view, const std::string&) {
    const HWND host = view.parent_window();
    // The window shown as asked: the web view's visibility calls that follow, in order.
    const auto expect_visibility_calls = [&](int show, const char* shown, const std::vector<std::string>& expected) {
      const std::size_t before = view.calls().size();
      ShowWindow(host, show);
      if (!expected.empty()) {
        EXPECT_TRUE(view.wait_for_call([&](const std::string& call) { return call == expected.back(); }, 10s)) << shown;
      }
      Sleep(200);
      EXPECT_EQ(visibility_calls(view.calls(), before), expected) << shown;
    };
    expect_visibility_calls(SW_MINIMIZE, "minimised", c.minimised);
    expect_visibility_calls(SW_RESTORE, "restored", c.restored);
    EXPECT_TRUE(view.visible());
    PostMessageW(host, WM_CLOSE, 0, 0);
  });
}

INSTANTIATE_TEST_SUITE_P(
    Throttling, WindowsWebViewMinimised,
    testing::Values(MinimiseCase{"Default", std::nullopt, {"put_IsVisible 0"}, {"put_IsVisible 1"}},
                    MinimiseCase{"Throttle", BackgroundThrottling::Throttle, {"put_IsVisible 0"}, {"put_IsVisible 1"}},
                    MinimiseCase{"Suspend", BackgroundThrottling::Suspend, {"put_IsVisible 0", "TrySuspend"},
                                 {"Resume", "put_IsVisible 1"}},
                    MinimiseCase{"Disabled", BackgroundThrottling::Disabled, {}, {}}),
    [](const testing::TestParamInfo<MinimiseCase>& test) { return test.param.name; });

std::size_t reloads(const WebViewDriver& view) {
  const auto calls = view.calls();
  return static_cast<std::size_t>(std::count(calls.begin(), calls.end(), "Reload"));
}

TEST(WindowsWebViewProcesses, AFailedRendererIsReloadedAFewTimesThenLeftAlone) {
  TestProgram program;
  expect_clean_run(program, [&](const WebViewDriver& view, const std::string&) {
    const std::string address = view.source();
    ASSERT_TRUE(view.fail_process(COREWEBVIEW2_PROCESS_FAILED_KIND_RENDER_PROCESS_EXITED));
    EXPECT_TRUE(eventually([&] { return reloads(view) == 1; }));
    ASSERT_TRUE(view.fail_process(COREWEBVIEW2_PROCESS_FAILED_KIND_RENDER_PROCESS_UNRESPONSIVE));
    EXPECT_TRUE(eventually([&] { return reloads(view) == 2; }));
    EXPECT_EQ(view.source(), address);
    // Other processes come back by themselves; the page is not reloaded for them.
    ASSERT_TRUE(view.fail_process(COREWEBVIEW2_PROCESS_FAILED_KIND_GPU_PROCESS_EXITED));
    ASSERT_TRUE(view.fail_process(COREWEBVIEW2_PROCESS_FAILED_KIND_RENDER_PROCESS_EXITED));
    ASSERT_TRUE(view.fail_process(COREWEBVIEW2_PROCESS_FAILED_KIND_RENDER_PROCESS_EXITED));
    Sleep(300);
    EXPECT_EQ(reloads(view), 3u) << "a renderer failing again and again is reloaded a bounded number of times";
    PostMessageW(view.parent_window(), WM_CLOSE, 0, 0);
  });
}

void run_until_the_browser_process_exits() {
  TestProgram program;
  program.capture_error_output = false;
  run_page(program, [&](const WebViewDriver& view, const std::string&) {
    view.fail_process(COREWEBVIEW2_PROCESS_FAILED_KIND_BROWSER_PROCESS_EXITED);
    Sleep(10'000);
  });
}

TEST(WindowsWebViewProcesses, TheBrowserProcessExitingIsAFatalStop) {
  EXPECT_EXIT(run_until_the_browser_process_exits(), testing::ExitedWithCode(101),
              "the web view runtime stopped unexpectedly");
}

}  // namespace
}  // namespace orvanta::windows_test
