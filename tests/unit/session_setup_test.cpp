// A session's preparation against a real DevTools pipe, with the test playing the browser: the
// browser answers commands as each is done, so the preparation is over only at the last answer.

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <asio/io_context.hpp>
#include <nlohmann/json.hpp>

#include "platform/engine/chromium/devtools_connection.h"
#include "platform/engine/chromium/session_setup.h"

namespace orvanta::linux_backend {
namespace {

using nlohmann::json;

class PlayedBrowser {
 public:
  PlayedBrowser() {
    int commands[2];
    int messages[2];
    if (::pipe2(commands, O_CLOEXEC | O_NONBLOCK) != 0 || ::pipe2(messages, O_CLOEXEC) != 0) std::abort();
    reads_commands_ = commands[0];
    writes_messages_ = messages[1];
    connection = std::make_unique<DevToolsConnection>(io, commands[1], messages[0]);
    connection->start();
  }
  ~PlayedBrowser() {
    connection.reset();
    ::close(reads_commands_);
    ::close(writes_messages_);
  }

  // The commands written so far.
  std::vector<json> commands() {
    io.restart();
    io.poll();
    char buffer[65536];
    for (ssize_t got; (got = ::read(reads_commands_, buffer, sizeof buffer)) > 0;) {
      unread_.append(buffer, static_cast<std::size_t>(got));
    }
    std::vector<json> out;
    for (std::size_t end; (end = unread_.find('\0')) != std::string::npos; unread_.erase(0, end + 1)) {
      out.push_back(json::parse(unread_.substr(0, end)));
    }
    return out;
  }

  void answer(const json& command, const json& reply) {
    json message = reply;
    message["id"] = command["id"];
    if (command.contains("sessionId")) message["sessionId"] = command["sessionId"];
    const std::string text = message.dump() + '\0';
    ASSERT_EQ(::write(writes_messages_, text.data(), text.size()), static_cast<ssize_t>(text.size()));
    for (int turn = 0; turn < 50; ++turn) {
      io.restart();
      io.poll();
    }
  }

  asio::io_context io;
  std::unique_ptr<DevToolsConnection> connection;

 private:
  int reads_commands_ = -1;
  int writes_messages_ = -1;
  std::string unread_;
};

TEST(SessionSetup, IsPreparedOnlyOnceEveryCommandIsAnsweredInWhateverOrder) {
  for (const bool one_fails : {false, true}) {
    PlayedBrowser browser;
    auto window = std::make_shared<platform::WindowRequest>();
    window->webview.document_scripts = {"1", "2"};
    window->webview.on_message = [](platform::WebMessage) {};
    window->definition.user_agent = "Probe/1.0";
    auto failure = std::make_shared<std::string>();
    int prepared = 0;
    prepare_session(*browser.connection, "S", SessionSetup{window, true, false, nullptr}, failure,
                    [&] { ++prepared; });
    auto commands = browser.commands();
    ASSERT_GT(commands.size(), 5u);
    // The last command sent is answered first, the first one last.
    std::reverse(commands.begin(), commands.end());
    for (std::size_t at = 0; at < commands.size(); ++at) {
      EXPECT_EQ(prepared, 0) << "prepared before " << commands[at]["method"] << " was answered";
      const bool fails = one_fails && at == 1;
      browser.answer(commands[at], fails ? json{{"error", {{"code", -32000}, {"message", "no"}}}}
                                         : json{{"result", json::object()}});
    }
    EXPECT_EQ(prepared, 1);
    EXPECT_EQ(failure->empty(), !one_fails) << *failure;
  }
}

}  // namespace
}  // namespace orvanta::linux_backend
