// The listener that holds the browser's first request, against real loopback connections: the
// listener runs on its own loop thread and the test plays the browser and a stranger.

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <memory>
#include <string>
#include <thread>

#include <asio/connect.hpp>
#include <asio/io_context.hpp>
#include <asio/ip/tcp.hpp>
#include <asio/post.hpp>
#include <asio/read.hpp>
#include <asio/write.hpp>

#include "platform/engine/chromium/launch_listener.h"

namespace orvanta::linux_backend {
namespace {

using namespace std::chrono_literals;

struct Url {
  unsigned short port = 0;
  std::string path;
};

Url split(const std::string& address) {
  const std::string prefix = "http://127.0.0.1:";
  const auto slash = address.find('/', prefix.size());
  return {static_cast<unsigned short>(std::stoi(address.substr(prefix.size(), slash - prefix.size()))),
          address.substr(slash)};
}

class LaunchListenerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto opened = LaunchListener::open(io_);
    ASSERT_TRUE(opened) << opened.error();
    listener_ = *opened;
    listener_->start();
    url_ = split(listener_->address());
    loop_ = std::thread([this] { io_.run(); });
  }
  void TearDown() override {
    on_loop([this] { listener_.reset(); });
    work_.reset();
    loop_.join();
  }

  template <typename Step>
  void on_loop(Step step) {
    std::promise<void> done;
    asio::post(io_, [&] {
      step();
      done.set_value();
    });
    done.get_future().wait();
  }

  // Releases towards the address; the future tells whether the answer was written.
  std::future<std::string> release(const std::string& start_url) {
    auto outcome = std::make_shared<std::promise<std::string>>();
    auto future = outcome->get_future();
    on_loop([&] {
      listener_->release(start_url, [outcome](Result<void> answered) {
        outcome->set_value(answered ? "answered" : answered.error());
      });
    });
    return future;
  }

  // Sends the text as a browser would and reads the whole answer, until the listener closes.
  std::future<std::string> ask(std::string request) {
    return std::async(std::launch::async, [port = url_.port, request = std::move(request)] {
      asio::io_context client;
      asio::ip::tcp::socket socket(client);
      std::error_code error;
      socket.connect({asio::ip::address_v4::loopback(), port}, error);
      if (error) return std::string("refused");
      asio::write(socket, asio::buffer(request), error);
      std::string answer;
      asio::read(socket, asio::dynamic_buffer(answer), error);
      return answer;
    });
  }

  std::string request_for(const std::string& path, const std::string& method = "GET") {
    return method + " " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nUser-Agent: probe\r\n\r\n";
  }

  asio::io_context io_;
  asio::executor_work_guard<asio::io_context::executor_type> work_ = asio::make_work_guard(io_);
  std::shared_ptr<LaunchListener> listener_;
  Url url_;
  std::thread loop_;
};

constexpr const char* kRedirect =
    "HTTP/1.1 302 Found\r\nLocation: https://app.example/#/square\r\nCache-Control: no-store\r\n"
    "Content-Length: 0\r\nConnection: close\r\n\r\n";
constexpr const char* kNotFound = "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";

TEST_F(LaunchListenerTest, HoldsTheBrowsersRequestUntilReleasedThenRedirectsAndStopsListening) {
  EXPECT_EQ(listener_->marker(), url_.path.substr(1));
  EXPECT_EQ(url_.path.size(), 1 + std::string("orvanta-").size() + 32);
  auto browser = ask(request_for(url_.path));
  EXPECT_EQ(browser.wait_for(300ms), std::future_status::timeout) << "answered before the web view was ready";
  auto answered = release("https://app.example/#/square");
  EXPECT_EQ(browser.get(), kRedirect);
  EXPECT_EQ(answered.get(), "answered");
  // The one answer given, nothing more is taken.
  EXPECT_EQ(ask(request_for(url_.path)).get(), "refused");
}

TEST_F(LaunchListenerTest, AReleaseBeforeTheRequestIsAnsweredWhenItArrives) {
  auto answered = release("https://app.example/#/square");
  EXPECT_EQ(answered.wait_for(100ms), std::future_status::timeout);
  EXPECT_EQ(ask(request_for(url_.path)).get(), kRedirect);
  EXPECT_EQ(answered.get(), "answered");
}

TEST_F(LaunchListenerTest, StrangersAreRefusedAndTheBrowsersRequestIsStillHeld) {
  const std::string other_token = "/orvanta-" + std::string(32, '0');
  for (const std::string& request :
       {request_for("/"), request_for(other_token), request_for(url_.path + "x"), request_for(url_.path, "POST"),
        request_for(url_.path + "?a=1"), std::string("GET ") + url_.path + "\r\n\r\n"}) {
    EXPECT_EQ(ask(request).get(), kNotFound) << request;
  }
  // A head that never ends within the limit is dropped unanswered.
  EXPECT_EQ(ask("GET " + url_.path + " HTTP/1.1\r\nX: " + std::string(64 * 1024, 'a')).get(), "");
  auto browser = ask(request_for(url_.path));
  // A second request for the right address while one is held is refused too.
  EXPECT_EQ(browser.wait_for(200ms), std::future_status::timeout);
  EXPECT_EQ(ask(request_for(url_.path)).get(), kNotFound);
  release("https://app.example/#/square");
  EXPECT_EQ(browser.get(), kRedirect);
}

TEST_F(LaunchListenerTest, AStartAddressThatWouldBreakItsHeaderIsNotSent) {
  auto browser = ask(request_for(url_.path));
  EXPECT_EQ(release("https://app.example/\r\nSet-Cookie: a=b").get(), "the start address cannot be a redirect");
  // Nothing of it went out; a sound address still can.
  release("https://app.example/#/square");
  EXPECT_EQ(browser.get(), kRedirect);
}

TEST(LaunchListenerChoice, OnlyAPlainRemoteFirstPageWaitsAtTheListener) {
  const auto route = [](std::string host) {
    platform::RequestRoute r;
    r.host = std::move(host);
    return r;
  };
  struct Case {
    std::string start_url;
    bool user_agent;
    bool waits;
  };
  for (const auto& [start_url, user_agent, waits] : std::initializer_list<Case>{
           {"https://app.example/#/square", false, true},
           {"http://127.0.0.1:8080/", false, true},
           {"https://app.example/#/square", true, false},  // an agent set later misses the request
           {"http://orvanta.localhost/index.html", false, false},  // a route serves it
           {"data:text/html,hi", false, false},
           {"file:///tmp/page.html", false, false}}) {
    platform::WindowRequest request;
    request.start_url = start_url;
    request.webview.routes = {route("orvanta.localhost"), route("ipc.localhost")};
    if (user_agent) request.definition.user_agent = "Probe/1.0";
    EXPECT_EQ(can_wait_at_listener(request), waits) << start_url;
  }
}

}  // namespace
}  // namespace orvanta::linux_backend
