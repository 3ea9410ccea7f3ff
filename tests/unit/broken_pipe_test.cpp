// Every way the program writes to a pipe, once the reader has gone: each write fails as a value and
// the process lives on. Each case runs in a child that starts with SIGPIPE at its default
// disposition, as any process does, and sets it up as the program does.

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include <asio/io_context.hpp>

#include "platform/engine/chromium/devtools_connection.h"
#include "platform/os/linux/process_signals.h"
#include "support/fatal_stop.h"
#include "support/standard_error.h"

namespace orvanta::linux_backend {
namespace {

using namespace std::chrono_literals;

[[noreturn]] void fail(const char* why) {
  // Standard error may be the broken pipe itself; the exit status still tells.
  std::fprintf(stderr, "%s\n", why);
  std::_Exit(1);
}

// A pipe's write end whose read end is already closed.
int broken_pipe() {
  int ends[2];
  if (::pipe2(ends, O_CLOEXEC) != 0) fail("pipe");
  ::close(ends[0]);
  return ends[1];
}

void devtools_command(int broken) {
  int messages[2];
  if (::pipe2(messages, O_CLOEXEC) != 0) fail("pipe");
  asio::io_context io;
  DevToolsConnection connection(io, broken, messages[0]);
  int closed = 0;
  std::vector<DevToolsReply> replies;
  connection.set_closed_handler([&] { ++closed; });
  connection.start();
  connection.send("Browser.getVersion", nlohmann::json::object(), {},
                  [&](const DevToolsReply& reply) { replies.push_back(reply); });
  // Nothing runs inside send(); the failure arrives through the loop.
  if (closed != 0 || !replies.empty()) fail("a handler ran inside send()");
  io.run_for(2s);
  if (closed != 1) fail("the closed handler did not run exactly once");
  if (replies.size() != 1 || replies[0].ok) fail("the waiting command did not fail");
  connection.send("Browser.getVersion", nlohmann::json::object(), {},
                  [&](const DevToolsReply& reply) { replies.push_back(reply); });
  if (replies.size() != 2 || replies[1].ok) fail("a command after the close did not fail");
}

void devtools_blocking_command(int broken) {
  int messages[2];
  if (::pipe2(messages, O_CLOEXEC) != 0) fail("pipe");
  asio::io_context io;
  DevToolsConnection connection(io, broken, messages[0]);
  connection.send_blocking("Browser.close", nlohmann::json::object(), 1s);
  connection.send_blocking("Browser.close", nlohmann::json::object(), 1s);
}

void standard_error_line(int broken) {
  ::dup2(broken, STDERR_FILENO);
  write_to_stderr("a line nobody reads");
  write_to_stderr("and another");
}

void fatal_report(int broken) {
  ::dup2(broken, STDERR_FILENO);
  write_fatal_report("the report nobody reads", SourceLocation::current());
}

TEST(BrokenPipe, AWriteToAPipeWithoutReaderIsAnErrorNotASignal) {
  struct Case {
    const char* label;
    std::function<void(int broken)> write;
  };
  const Case cases[] = {
      {"a DevTools command", devtools_command},
      {"a DevTools command at shutdown", devtools_blocking_command},
      {"a line on standard error", standard_error_line},
      {"the fatal report", fatal_report},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EXIT(
        {
          ::signal(SIGPIPE, SIG_DFL);
          ignore_broken_pipes();
          c.write(broken_pipe());
          std::_Exit(0);
        },
        ::testing::ExitedWithCode(0), "");
  }
}

}  // namespace
}  // namespace orvanta::linux_backend
