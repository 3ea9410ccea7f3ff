// The platform's loop-only calls, checked in one place: from the loop's thread they reach the
// platform, from any other the program stops with the call's name.

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "recording_platform.h"
#include "runtime/loop_checked_platform.h"
#include "two_window_app.h"

namespace orvanta {
namespace {

using platform::Platform;

// Each row pairs a call's name with a lambda that makes that call with throwaway arguments. The
// row order matters, because the first test matches the recorded calls to the rows by index. The
// name does double duty: it must begin the recorder's entry for the call, and it must appear in
// the message the program stops with.
const struct {
  const char* call;
  std::function<void(Platform&)> make;
} kLoopOnlyCalls[] = {
    {"create_window", [](Platform& p) { p.create_window({}, [](Result<void>) {}); }},
    {"watch_close_requests", [](Platform& p) { p.watch_close_requests("main", true); }},
    {"query_window",
     [](Platform& p) { p.query_window("main", {}, [](Result<platform::WindowReport>) {}); }},
    {"set_maximized", [](Platform& p) { p.set_maximized("main", true, [](Result<void>) {}); }},
    {"toggle_devtools", [](Platform& p) { p.toggle_devtools("main", [](Result<void>) {}); }},
    {"set_window_menu",
     [](Platform& p) {
       p.menus()->set_window_menu("main", std::make_shared<MenuNode>(), [](Result<void>) {});
     }},
    {"popup_menu",
     [](Platform& p) {
       p.menus()->popup_menu("main", std::make_shared<MenuNode>(), std::nullopt, [](Result<void>) {});
     }},
};

TEST(LoopCheckedPlatform, PassesLoopOnlyCallsFromTheLoopsThread) {
  testing::RecordingPlatform recording;
  recording.shows = true;  // menus too, so their calls are checked
  const auto checked = loop_checked_platform(recording);
  for (const auto& c : kLoopOnlyCalls) c.make(*checked);
  // Fatal on a mismatch, because the loop below uses an index into the recorded calls to read the
  // table as well.
  ASSERT_EQ(recording.calls.size(), std::size(kLoopOnlyCalls));
  for (std::size_t i = 0; i < recording.calls.size(); ++i) {
    // Compares the start alone, so whatever the recorder writes after the name is left open.
    EXPECT_TRUE(recording.calls[i].starts_with(kLoopOnlyCalls[i].call)) << recording.calls[i];
  }
}

#if GTEST_HAS_DEATH_TEST && !defined(_WIN32)
TEST(LoopCheckedPlatformDeathTest, StopsALoopOnlyCallFromAnotherThread) {
  // This style runs the test binary afresh for the death statement instead of carrying on in a
  // forked copy, which suits a statement that starts a thread.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  for (const auto& c : kLoopOnlyCalls) {
    SCOPED_TRACE(c.call);
    // The wrapper is made inside the statement, so it belongs to the dying process's own thread
    // and the call comes from a second one. The join keeps the process alive until that call has
    // been made.
    EXPECT_DEATH(
        {
          testing::RecordingPlatform recording;
          recording.shows = true;
          const auto checked = loop_checked_platform(recording);
          std::thread([&] { c.make(*checked); }).join();
        },
        std::string("the platform's ") + c.call + " was called off the loop's thread");
  }
}
#endif

#if GTEST_HAS_DEATH_TEST && !defined(_WIN32) && !defined(NDEBUG)
// The running application's groups reach the platform through the check: a window query run away
// from the loop's thread stops a debug build.
TEST(LoopCheckedPlatformDeathTest, GuardsTheRunningApplicationsGroups) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // A failed setup aborts too, but without the expected text, so it cannot pass for the check's
  // own stop.
  EXPECT_DEATH(
      {
        testing::RecordingPlatform recording;
        auto app = testing::build_two_window_app(recording);
        if (!app || (*app)->run() != 0) std::abort();
        std::thread([&] {
          CommandRequest request;
          request.command = "inner_size";
          request.window_label = "main";
          request.webview_label = "main";
          (void)run_command((*app)->plugins().find("window")->commands, std::move(request),
                            (*app)->command_threads());
        }).join();
      },
      "the platform's query_window was called off the loop's thread");
}
#endif

}  // namespace
}  // namespace orvanta
