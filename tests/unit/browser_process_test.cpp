// The browser's process as the engine starts and stops it, with /bin/sh standing in for Chromium:
// its end is waited for through its pidfd, within a timeout, and read as text.

#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/chromium/browser_process.h"

namespace orvanta::linux_backend {
namespace {

using namespace std::chrono_literals;

std::unique_ptr<BrowserProcess> shell(const std::string& script) {
  auto spawned = BrowserProcess::spawn("/bin/sh", {"-c", script});
  EXPECT_TRUE(spawned) << (spawned ? "" : spawned.error());
  return spawned ? std::move(spawned).value() : nullptr;
}

TEST(BrowserProcess, WaitingForItsEndGivesHowItEnded) {
  struct Case {
    const char* script;
    std::optional<std::string> ending;
  };
  const Case cases[] = {
      {"exit 0", "exit status 0"},
      {"exit 3", "exit status 3"},
      {"kill -TERM $$", "signal 15"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    auto process = shell(c.script);
    ASSERT_TRUE(process);
    EXPECT_EQ(process->wait_for_exit(10s), c.ending);
    EXPECT_TRUE(process->exited());
    // Asked again, it still knows.
    EXPECT_EQ(process->wait_for_exit(0ms), c.ending);
  }
}

TEST(BrowserProcess, AWaitThatTimesOutLeavesItRunningUntilTheGroupIsStopped) {
  auto process = shell("sleep 30 & wait");
  ASSERT_TRUE(process);
  const auto begun = std::chrono::steady_clock::now();
  EXPECT_EQ(process->wait_for_exit(100ms), std::nullopt);
  EXPECT_GE(std::chrono::steady_clock::now() - begun, 100ms);
  EXPECT_FALSE(process->exited());
  process->kill_group();
  EXPECT_EQ(process->wait_for_exit(10s), "signal 9");
}

TEST(BrowserProcess, OneLetGoIsReapedWhenItEnds) {
  auto process = shell("sleep 0.2");
  ASSERT_TRUE(process);
  const pid_t pid = process->pid();
  BrowserProcess::let_go(std::move(process));
  // A zombie keeps its /proc entry; a reaped child loses it.
  const std::string entry = "/proc/" + std::to_string(pid);
  const auto deadline = std::chrono::steady_clock::now() + 10s;
  while (::access(entry.c_str(), F_OK) == 0 && std::chrono::steady_clock::now() < deadline) {
    ::usleep(20000);
  }
  EXPECT_NE(::access(entry.c_str(), F_OK), 0);
}

}  // namespace
}  // namespace orvanta::linux_backend
