#pragma once
// The first window's page is asked of the program itself. The browser starts on an address of
// this loopback listener, which holds the answer until the web view is prepared and then
// redirects to the window's start address: the browser's first navigation (and its renderer)
// gets under way while the browser starts, and the page it ends on is the window's own, with its
// scripts, routes and binding in place and a history that starts with it.

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include <asio/io_context.hpp>
#include <asio/ip/tcp.hpp>

#include "platform/platform.h"
#include "support/result.h"

namespace orvanta::linux_backend {

// Whether a window's first page may wait at the listener. The browser follows the redirect with
// the request it already has under way, which no route pauses and no user agent set later
// changes: the start address must be http(s), served by no route, with the browser's own agent.
bool can_wait_at_listener(const platform::WindowRequest& request);

// Whether a request head asks for exactly the path with GET. Nothing else in it is read.
bool is_launch_request(std::string_view head, std::string_view path);

class LaunchListener : public std::enable_shared_from_this<LaunchListener> {
 public:
  // Listens on a free loopback port, at a path drawn afresh so that no one else can name it.
  static Result<std::shared_ptr<LaunchListener>> open(asio::io_context& io);
  ~LaunchListener();

  // The one address it answers.
  const std::string& address() const { return address_; }
  // Part of the address that the window's target URL and its X11 class name carry.
  std::string_view marker() const { return std::string_view(path_).substr(1); }
  void start();
  // Answers the browser's request (now, or when it arrives) with a redirect to the start address;
  // answered runs once that is written. No connection is taken after that.
  void release(std::string start_url, std::function<void(Result<void>)> answered);
  void close();

 private:
  struct Connection;
  LaunchListener(asio::io_context& io, std::string path);
  void accept();
  void read_head(const std::shared_ptr<Connection>& connection);
  void refuse(const std::shared_ptr<Connection>& connection);
  void answer_when_both_are_here();

  asio::ip::tcp::acceptor acceptor_;
  std::string path_;
  std::string address_;
  std::set<std::shared_ptr<Connection>> connections_;
  std::shared_ptr<Connection> held_;
  std::optional<std::string> start_url_;
  std::function<void(Result<void>)> answered_;
  bool closed_ = false;
};

}  // namespace orvanta::linux_backend
