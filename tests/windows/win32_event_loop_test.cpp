/*
 * Runs the loop on the test's own thread while a second thread posts into it, then compares the
 * task order, the thread that ran the posted task and the status that run returned.
 */
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "platform/engine/webview2/win32_event_loop.h"

namespace orvanta::windows_backend {
namespace {

TEST(Win32EventLoop, RunsReadyThenPostedTasksOnItsThreadAndEndsWithTheRequestedStatus) {
  Win32EventLoop loop;
  std::vector<std::string> order;
  const auto loop_thread = std::this_thread::get_id();
  std::thread::id task_thread;
  std::thread poster;
  const int status = loop.run([&] {
    order.push_back("ready");
    poster = std::thread([&] {
      loop.post([&] {
        task_thread = std::this_thread::get_id();
        order.push_back("from another thread");
        loop.post([&] { order.push_back("posted by a task"); });
        loop.post([&] { loop.request_exit(7); });
      });
    });
  });
  // Joined after run has returned, because destroying a std::thread that is still joinable ends
  // the process.
  poster.join();
  EXPECT_EQ(status, 7);
  EXPECT_EQ(order, (std::vector<std::string>{"ready", "from another thread", "posted by a task"}));
  EXPECT_EQ(task_thread, loop_thread);
}

}  // namespace
}  // namespace orvanta::windows_backend
