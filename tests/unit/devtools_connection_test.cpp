// The DevTools pipe reader and writer against real pipes, with the test playing the browser: it
// holds the browser's ends (fd 3 to read commands from, fd 4 to write messages to) and runs the
// connection's loop itself.

#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <asio/io_context.hpp>
#include <nlohmann/json.hpp>

#include "platform/engine/chromium/devtools_connection.h"
#include "platform/engine/chromium/post_data_text.h"

namespace orvanta::linux_backend {
namespace {

using namespace std::chrono_literals;
using nlohmann::json;

// The NUL is added as a character. Written as the string literal "\0" it would add nothing,
// because a C string ends at its first NUL.
std::string framed(const std::string& text) { return text + '\0'; }
std::string event(const std::string& method) { return framed(R"({"method":")" + method + R"("})"); }

// JSON of exactly `size` bytes that starts as `start` does.
std::string padded(const std::string& start, std::size_t size) {
  // The size must be at least that of the start and the end together, otherwise the unsigned
  // subtraction below wraps round. For "Big" at 16384 bytes the start takes 34 and the end 3,
  // which leaves 16347 filler bytes.
  const std::string end = R"("}})";
  return start + std::string(size - start.size() - end.size(), 'b') + end;
}

// The event of that method, `size` bytes long.
std::string sized_event(const std::string& method, std::size_t size) {
  return padded(R"({"method":")" + method + R"(","params":{"body":")", size);
}

// A pipe may take fewer bytes than it is offered, so what was written is cut off the front and the
// rest is offered again. A failed assertion leaves just this helper, not the test that called it.
void write_all(int fd, std::string_view text) {
  while (!text.empty()) {
    const ssize_t written = ::write(fd, text.data(), text.size());
    ASSERT_GT(written, 0);
    text.remove_prefix(static_cast<std::size_t>(written));
  }
}

// Reads the browser's end of the command pipe until the connection closes it.
std::vector<json> read_commands(int fd) {
  // read() returns 0 only when no write end is open any more, so the connection has to be closed
  // before this call or from another thread while it runs.
  std::string text;
  char buffer[4096];
  for (ssize_t got; (got = ::read(fd, buffer, sizeof buffer)) > 0;) {
    text.append(buffer, static_cast<std::size_t>(got));
  }
  std::vector<json> commands;
  // Each NUL ends one command. Bytes after the last NUL belong to a command that was cut short,
  // and they are left out instead of being parsed.
  for (std::size_t start = 0, end; (end = text.find('\0', start)) != std::string::npos;
       start = end + 1) {
    commands.push_back(json::parse(text.substr(start, end - start)));
  }
  return commands;
}

// Owns the loop, the connection and the browser's two pipe ends, and records whatever the
// connection reports. Nothing is delivered unless the test turns the loop, through write,
// run_until or `io` itself, so the records change only at those points.
class BrowserEnds {
 public:
  explicit BrowserEnds(std::size_t max_message_bytes = kMaxDevToolsMessageBytes) {
    int commands[2];
    int messages[2];
    // A constructor returns no value, so gtest's ASSERT macros cannot be used in it and a failure
    // ends the process instead.
    if (::pipe2(commands, O_CLOEXEC) != 0 || ::pipe2(messages, O_CLOEXEC) != 0) std::abort();
    reads_commands = commands[0];
    writes_messages = messages[1];
    // The same descriptor goes to the connection. It is kept here only to ask how much is still
    // unread, and this class does not close it.
    unread_ = messages[0];
    connection = std::make_unique<DevToolsConnection>(io, commands[1], messages[0],
                                                      max_message_bytes);
    // The handlers are set before start(), so no message can arrive without one. Each of them
    // copies what it is given, since the message and the head are only lent to it.
    connection->set_event_handler(
        [this](json& message) {
          events.push_back(message.value("method", std::string()));
          received.push_back(message);
        });
    connection->set_oversize_handler([this](std::string_view head) { heads.emplace_back(head); });
    connection->set_closed_handler([this] { ++closed; });
    connection->start();
  }
  ~BrowserEnds() {
    // The connection goes first, while the records that its handlers write to still exist. The
    // browser's ends are closed after it, so this teardown is not seen as the browser leaving.
    connection.reset();
    close_commands();
    close_messages();
  }

  void close_commands() {
    // The exchange leaves -1 behind, so a test may close an end early and the destructor will not
    // close that number a second time.
    if (reads_commands >= 0) ::close(std::exchange(reads_commands, -1));
  }
  void close_messages() {
    if (writes_messages >= 0) ::close(std::exchange(writes_messages, -1));
  }

  // Writes as the browser would and lets the connection read all of it before going on, so that
  // each write reaches the reader on its own.
  void write(const std::string& text) {
    // Nothing reads the pipe while this runs, so the text has to fit into it or the call would
    // block for good. The largest text written here is a little over 40 KiB, and a Linux pipe
    // holds 64 KiB by default.
    write_all(writes_messages, text);
    run_until([this] { return unread_bytes() == 0; });
    // An empty pipe says that the bytes were taken, not that every handler has run. The poll runs
    // those that are ready, and it needs the restart because a stopped io_context runs nothing.
    io.restart();
    io.poll();
  }

  // Turns the loop in slices of at most 10 ms, so that the condition and the deadline are looked
  // at even when no handler becomes ready. Reaching the limit is not reported; the caller's own
  // checks have to notice it.
  void run_until(const std::function<bool()>& done, std::chrono::seconds limit = 10s) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done() && std::chrono::steady_clock::now() < deadline) {
      io.restart();
      io.run_one_for(10ms);
    }
  }

  // Declared before the connection and so destroyed after it.
  asio::io_context io;
  std::unique_ptr<DevToolsConnection> connection;
  int reads_commands = -1;
  int writes_messages = -1;
  std::vector<std::string> events;
  std::vector<json> received;
  std::vector<std::string> heads;
  // A count instead of a flag, so that a second call of the closed handler would show.
  int closed = 0;

 private:
  // The count starts at 0 and stays there if the ioctl fails, so a descriptor that cannot be asked
  // counts as empty.
  int unread_bytes() const {
    int count = 0;
    ::ioctl(unread_, FIONREAD, &count);
    return count;
  }

  int unread_;
};

TEST(DevToolsFraming, EachMessageArrivesWholeOnceItsNulArrives) {
  // The limit is for the message without its NUL. 16384 bytes plus the NUL still arrive as an
  // event, while 16385 bytes are skipped and only their first kOversizeHeadBytes reach the
  // oversize handler.
  constexpr std::size_t kLimit = 16 * 1024;
  // An event whose body a page chose, as a paused request's is; its start names it.
  const std::string big = sized_event("Fetch.requestPaused", 40 * 1024);
  struct Case {
    const char* label;
    // Each string is written on its own and read before the next one goes out, so the borders
    // between the strings are the borders between the reader's reads.
    std::vector<std::string> writes;
    bool browser_leaves = false;
    std::vector<std::string> events;
    std::vector<std::string> heads = {};
  };
  const Case cases[] = {
      {"one message split across writes",
       {R"({"method":"Page.load)", R"(EventFired","par)", std::string(R"(ams":{}})") + '\0'},
       false,
       {"Page.loadEventFired"}},
      {"several messages in one write", {event("A") + event("B") + event("C")}, false,
       {"A", "B", "C"}},
      {"a write that ends just before a NUL",
       {R"({"method":"A"})", std::string(1, '\0') + event("B")},
       false,
       {"A", "B"}},
      {"text that is not JSON is passed over", {framed("not json") + framed("") + event("A")},
       false,
       {"A"}},
      {"a message exactly at the limit", {framed(sized_event("Big", kLimit))}, false, {"Big"}},
      {"one over the limit, then a good one in the same write",
       {framed(big) + event("After")},
       false,
       {"After"},
       {big.substr(0, kOversizeHeadBytes)}},
      {"one over the limit across writes, then a good one",
       {event("Before") + big.substr(0, 10000), big.substr(10000, 20000),
        framed(big.substr(30000)) + event("After")},
       false,
       {"Before", "After"},
       {big.substr(0, kOversizeHeadBytes)}},
      {"over the limit by one byte",
       {framed(sized_event("Big", kLimit + 1)) + event("After")},
       false,
       {"After"},
       {sized_event("Big", kLimit + 1).substr(0, kOversizeHeadBytes)}},
      {"the browser leaves in the middle of a message",
       {event("A") + R"({"method":"Half)"},
       true,
       {"A"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    BrowserEnds browser(kLimit);
    std::vector<DevToolsReply> replies;
    // No case writes a reply to this command, so it is still waiting when a case ends. That lets
    // the last case check what a waiting command is told when the browser leaves.
    browser.connection->send("Page.navigate", {{"url", "about:blank"}}, "session",
                             [&](const DevToolsReply& reply) { replies.push_back(reply); });
    for (const std::string& text : c.writes) browser.write(text);
    // Closing the only write end is how the browser's leaving looks to the reader. The loop is
    // polled once more after the closed handler ran, so that a late reply or a second call would
    // be recorded before the checks.
    if (c.browser_leaves) {
      browser.close_messages();
      browser.run_until([&] { return browser.closed > 0; });
      browser.io.restart();
      browser.io.poll();
    }
    // A message that is cut short by the end of the pipe is no event, so the last case lists `A`
    // alone.
    EXPECT_EQ(browser.events, c.events);
    EXPECT_EQ(browser.heads, c.heads);
    EXPECT_EQ(browser.closed, c.browser_leaves ? 1 : 0);
    EXPECT_EQ(browser.connection->closed(), c.browser_leaves);
    // A command still waiting learns that no reply will come once the browser has left.
    ASSERT_EQ(replies.size(), c.browser_leaves ? 1u : 0u);
    if (c.browser_leaves) {
      EXPECT_EQ(replies[0].error, "the web view runtime closed its connection");
    }
  }
}

// The first half closes the connection and reads back what was sent. The second half uses a new
// connection and answers its commands out of order.
TEST(DevToolsFraming, CommandsCarryIdsAndRepliesFindThemInAnyOrder) {
  BrowserEnds browser;
  std::vector<std::string> seen;
  browser.connection->send("Target.getTargets", json::object(), {},
                           [&](const DevToolsReply& reply) {
                             // A result and an error both become one string, so a single list
                             // shows which replies came and in what order.
                             seen.push_back(reply.ok ? reply.result.dump() : "error " + reply.error);
                           });
  browser.connection->send("Page.enable", json::object(), "S1", [&](const DevToolsReply& reply) {
    seen.push_back(reply.ok ? reply.result.dump() : "error " + reply.error);
  });
  browser.connection->send("Runtime.enable", json::object(), "S1");
  // A body goes in as Base64 text, beside the other params or alone.
  browser.connection->send("Fetch.fulfillRequest", {{"requestId", "R"}}, Base64Field{"body", "QUJD"}, "S1");
  browser.connection->send("Fetch.fulfillRequest", json::object(), Base64Field{"body", ""}, {});
  // The loop has not run, so the five commands must get into the pipe through send and close
  // alone. Closing also ends the pipe, without which read_commands would wait for ever on this
  // thread.
  browser.connection->close();
  const auto commands = read_commands(browser.reads_commands);
  ASSERT_EQ(commands.size(), 5u);
  // The commands are read back in the order they were sent, so 3 and 4 are the two with a Base64
  // field. The field becomes an ordinary member of `params`, and an empty one is still written.
  EXPECT_EQ(commands[3]["params"], (json{{"requestId", "R"}, {"body", "QUJD"}}));
  EXPECT_EQ(commands[3]["sessionId"], "S1");
  EXPECT_EQ(commands[4]["params"], (json{{"body", ""}}));
  EXPECT_FALSE(commands[4].contains("sessionId"));
  EXPECT_EQ(commands[0]["method"], "Target.getTargets");
  EXPECT_FALSE(commands[0].contains("sessionId"));
  EXPECT_EQ(commands[1]["sessionId"], "S1");
  EXPECT_EQ(commands[2]["params"], json::object());
  // Two commands were still waiting when the connection closed, and close() must not call their
  // handlers from within.
  EXPECT_EQ(seen, std::vector<std::string>{});

  // A new connection counts its ids from 1 again, so A, B and C are 1, 2 and 3 in the replies
  // written below.
  BrowserEnds answering;
  answering.connection->send("A", json::object(), {}, [&](const DevToolsReply& reply) {
    seen.push_back(reply.ok ? reply.result.dump() : "error " + reply.error);
  });
  answering.connection->send("B", json::object(), {}, [&](const DevToolsReply& reply) {
    seen.push_back(reply.ok ? reply.result.dump() : "error " + reply.error);
  });
  answering.connection->send("C", json::object(), {}, [&](const DevToolsReply& reply) {
    seen.push_back(reply.ok ? reply.result.dump() : "error " + reply.error);
  });
  // Replies nobody waits for are dropped without holding up what follows; a reply whose id does
  // not come first still finds its command.
  answering.write(framed(R"({"id":2,"error":{"code":-32000,"message":"No target"}})") +
                  framed(R"({"id":99,"result":{}})") + framed(R"({"id":98})") + event("Page.loadEventFired") +
                  framed(R"({"result":{"late":true},"id":3})") +
                  framed(R"({"id":1,"result":{"targetInfos":[]}})"));
  // The order is that of arrival: B's error first, then C, then A. Ids 99 and 98 match no command
  // and leave no trace.
  EXPECT_EQ(seen, (std::vector<std::string>{"error No target", R"({"late":true})", R"({"targetInfos":[]})"}));
  EXPECT_EQ(answering.events, std::vector<std::string>{"Page.loadEventFired"});
}

TEST(DevToolsFraming, SendBlockingWritesAfterWhatIsQueuedWithoutTheLoop) {
  BrowserEnds browser;
  // A small pipe, so that most of the first command waits in the queue for the loop.
  ASSERT_GT(::fcntl(browser.reads_commands, F_SETPIPE_SZ, 4096), 0);
  // Sixteen times what the pipe now holds, so the command cannot go out in one write.
  const std::string large(64 * 1024, 'q');
  browser.connection->send("Runtime.evaluate", {{"expression", large}}, "S1");
  std::vector<json> commands;
  // Something has to empty the pipe while send_blocking waits for room in it, so the reader starts
  // before that call. The list belongs to the reader thread until the join.
  std::thread reader([&] { commands = read_commands(browser.reads_commands); });
  browser.connection->send_blocking("Browser.close", json::object(), 10s);
  // Closing the write end lets read_commands return. Without it the join would not end.
  browser.connection->close();
  reader.join();
  ASSERT_EQ(commands.size(), 2u);
  // The large command must come out whole and ahead of the later one, so the blocking write may
  // neither overtake nor split what was queued.
  EXPECT_EQ(commands[0]["params"]["expression"], large);
  EXPECT_EQ(commands[1]["method"], "Browser.close");
  EXPECT_LT(commands[0]["id"], commands[1]["id"]);
}

TEST(DevToolsFraming, SendBlockingGivesUpWhenThePipeStaysFull) {
  BrowserEnds browser;
  ASSERT_GT(::fcntl(browser.reads_commands, F_SETPIPE_SZ, 4096), 0);
  // Nobody reads in this test, so the pipe stays full and the rest of this command keeps the next
  // one waiting.
  browser.connection->send("Runtime.evaluate", {{"expression", std::string(64 * 1024, 'q')}});
  const auto begun = std::chrono::steady_clock::now();
  browser.connection->send_blocking("Browser.close", json::object(), 100ms);
  // The bound is far above the 100 ms limit, so a slow machine passes and a call that hangs does
  // not.
  EXPECT_LT(std::chrono::steady_clock::now() - begun, 5s);
  // Running out of time gives up the wait only. The connection stays open and its closed handler
  // is not called.
  EXPECT_FALSE(browser.connection->closed());
  EXPECT_EQ(browser.closed, 0);
}

// Runs in a child process of its own, so that its peak memory is its own: a message of 256 MiB is
// skipped while the reader holds no more than the limit of it.
[[noreturn]] void skip_a_huge_message() {
  // The parent sees only the exit code, so a failed check prints its reason and leaves with 1.
  // _Exit ends the process without running destructors.
  const auto fail = [](const char* why) {
    std::fprintf(stderr, "%s\n", why);
    std::_Exit(1);
  };
  // On Linux ru_maxrss is in KiB. It is a peak and never falls, so the growth between two readings
  // includes memory that was freed in between.
  const auto peak_kib = [] {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return static_cast<std::size_t>(usage.ru_maxrss);
  };
  const std::size_t before = peak_kib();
  constexpr std::size_t kSize = 256u * 1024 * 1024;
  const std::string start = R"({"id":41,"method":"Fetch.requestPaused","params":{"body":")";
  BrowserEnds browser;
  // The message is far larger than the pipe, so its writer blocks until the loop reads. It
  // therefore needs a thread of its own while this one turns the loop.
  std::thread writer([&] {
    const std::string filler(1024 * 1024, 'b');
    write_all(browser.writes_messages, start);
    // The count begins with the start's few bytes, so 255 fillers stay just below 256 MiB and a
    // 256th is written. The message ends up slightly over the size, never under it.
    for (std::size_t sent = start.size(); sent < kSize; sent += filler.size()) {
      write_all(browser.writes_messages, filler);
    }
    write_all(browser.writes_messages, std::string(R"("}})") + '\0' + event("After"));
  });
  browser.run_until([&] { return !browser.events.empty(); }, 120s);
  writer.join();
  if (browser.events != std::vector<std::string>{"After"}) fail("the message after it was lost");
  // One skipped message gives one head, cut to its fixed length and beginning with the id and
  // method that name the message.
  if (browser.heads.size() != 1 || browser.heads[0].size() != kOversizeHeadBytes ||
      !browser.heads[0].starts_with(start)) {
    fail("the skipped message's head did not arrive");
  }
  const std::size_t grown_mib = (peak_kib() - before) / 1024;
  // The 64 MiB on top of the limit leave room for the writer's 1 MiB filler and the process's
  // other allocations.
  if (grown_mib > kMaxDevToolsMessageBytes / (1024 * 1024) + 64) {
    std::fprintf(stderr, "the reader held %zu MiB\n", grown_mib);
    std::_Exit(1);
  }
  std::_Exit(0);
}

TEST(DevToolsFraming, AMessageOverTheLimitIsSkippedWithoutBeingHeld) {
  // gtest runs the call in a child process and compares its exit code, which is why the function
  // reports through _Exit and not through expectations.
  EXPECT_EXIT(skip_a_huge_message(), ::testing::ExitedWithCode(0), "");
}

// A request body's text form is emptied before parsing; its Base64 entries and everything else stay.
TEST(DevToolsMessages, ARequestBodyTextIsEmptiedBeforeParsing) {
  // Stops just inside the request object, so each case adds the members and the closing braces it
  // needs, or leaves them out to be cut short.
  const std::string head = R"({"method":"Fetch.requestPaused","params":{"requestId":"R","request":{)";
  struct Case {
    const char* label;
    std::string message;
    // The rewritten message, or nothing when there is no text to empty and the message can be
    // parsed as it came.
    std::optional<std::string> scanned;
  };
  // In the first case the text holds an escaped quote, which does not end it, and closes after an
  // escaped backslash, which does not escape the quote behind it. The scan has to tell the two
  // apart to find the text's end.
  const Case cases[] = {
      {"escapes, quotes and backslashes in the text",
       head + R"("url":"x","postData":"a\u0000\"b\\","postDataEntries":[{"bytes":"AA=="}]}}})",
       head + R"("url":"x","postData":"","postDataEntries":[{"bytes":"AA=="}]}}})"},
      {"space around the colon", head + R"("postData" : "abc"}}})", head + R"("postData" : ""}}})"},
      {"a header of that name is not the body", head + R"("headers":{"postData":"abc"}}}})", std::nullopt},
      {"the name inside a string is not a key",
       head + R"("url":"\"postData\":\"abc\"","x":"\"postData\""}}})", std::nullopt},
      {"a key of params is not the request's", R"({"params":{"postData":"abc"}})", std::nullopt},
      {"already empty", head + R"("postData":""}}})", std::nullopt},
      {"not a string", head + R"("postData":12}}})", std::nullopt},
      {"cut short inside the text", head + R"("postData":"abc)", std::nullopt},
      {"no body at all", head + R"("url":"x"}}})", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(without_post_data_text(c.message), c.scanned);
  }

  // The same message through the connection itself, which shows that the reader empties the text
  // before it parses and hands on the event.
  BrowserEnds browser;
  browser.write(framed(cases[0].message));
  ASSERT_EQ(browser.received.size(), 1u);
  const json& request = browser.received[0]["params"]["request"];
  EXPECT_EQ(request["postData"], "");
  EXPECT_EQ(request["postDataEntries"], json::parse(R"([{"bytes":"AA=="}])"));
  EXPECT_EQ(request["url"], "x");
}

}  // namespace
}  // namespace orvanta::linux_backend
