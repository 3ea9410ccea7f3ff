#include "platform/engine/chromium/launch_listener.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include <asio/read_until.hpp>
#include <asio/streambuf.hpp>
#include <asio/write.hpp>

#include "platform/request_route_match.h"
#include "platform/os_services.h"

namespace orvanta::linux_backend {
namespace {

// A browser's request head is far smaller; a longer one is not the browser's.
constexpr std::size_t kMaxHeadBytes = 16 * 1024;
// Besides the browser's own, a few connections (preconnects) may be open; more are refused.
constexpr std::size_t kMaxConnections = 8;
constexpr std::size_t kPathTokenBytes = 16;

constexpr std::string_view kNotFound =
    "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";

std::string hex(std::span<const std::uint8_t> bytes) {
  static constexpr char digits[] = "0123456789abcdef";
  std::string text;
  for (const auto byte : bytes) {
    text.push_back(digits[byte >> 4]);
    text.push_back(digits[byte & 0xf]);
  }
  return text;
}

// A header value may not break its line; an address from the URL parser never has such bytes.
bool fits_a_header(const std::string& value) {
  return !value.empty() && std::none_of(value.begin(), value.end(), [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte <= 0x20 || byte == 0x7f;
  });
}

}  // namespace

bool can_wait_at_listener(const platform::WindowRequest& request) {
  const std::string_view url = request.start_url;
  const bool web = url.starts_with("http://") || url.starts_with("https://");
  return web && platform::route_for(request.webview.routes, url).kind == platform::RouteDecision::Kind::network && !request.definition.user_agent &&
         fits_a_header(request.start_url);
}

bool is_launch_request(std::string_view head, std::string_view path) {
  const std::string_view method = "GET ";
  const std::string_view version = " HTTP/1.";
  if (!head.starts_with(method)) return false;
  head.remove_prefix(method.size());
  if (!head.starts_with(path)) return false;
  head.remove_prefix(path.size());
  return head.starts_with(version);
}

struct LaunchListener::Connection {
  explicit Connection(asio::ip::tcp::socket accepted) : socket(std::move(accepted)), head(kMaxHeadBytes) {}
  asio::ip::tcp::socket socket;
  asio::streambuf head;
};

Result<std::shared_ptr<LaunchListener>> LaunchListener::open(asio::io_context& io) {
  std::array<std::uint8_t, kPathTokenBytes> token{};
  if (auto drawn = platform::fill_secure_random(token); !drawn) return make_error(drawn.error());
  std::shared_ptr<LaunchListener> listener(new LaunchListener(io, "/orvanta-" + hex(token)));
  std::error_code error;
  auto& acceptor = listener->acceptor_;
  const asio::ip::tcp::endpoint loopback(asio::ip::address_v4::loopback(), 0);
  acceptor.open(loopback.protocol(), error);
  if (!error) acceptor.bind(loopback, error);
  if (!error) acceptor.listen(asio::socket_base::max_listen_connections, error);
  if (error) return make_error("could not listen on loopback for the first page: " + error.message());
  const auto port = acceptor.local_endpoint(error).port();
  if (error) return make_error("could not listen on loopback for the first page: " + error.message());
  listener->address_ = "http://127.0.0.1:" + std::to_string(port) + listener->path_;
  return listener;
}

LaunchListener::LaunchListener(asio::io_context& io, std::string path)
    : acceptor_(io), path_(std::move(path)) {}

LaunchListener::~LaunchListener() { close(); }

void LaunchListener::start() { accept(); }

void LaunchListener::accept() {
  acceptor_.async_accept([self = weak_from_this()](std::error_code error, asio::ip::tcp::socket socket) {
    const auto listener = self.lock();
    if (!listener || listener->closed_ || error) return;
    if (listener->connections_.size() < kMaxConnections) {
      auto connection = std::make_shared<Connection>(std::move(socket));
      listener->connections_.insert(connection);
      listener->read_head(connection);
    }
    listener->accept();
  });
}

void LaunchListener::read_head(const std::shared_ptr<Connection>& connection) {
  asio::async_read_until(
      connection->socket, connection->head, "\r\n\r\n",
      [self = weak_from_this(), connection](std::error_code error, std::size_t) {
        const auto listener = self.lock();
        if (!listener || listener->closed_) return;
        if (error) {  // closed, or a head over the limit
          listener->connections_.erase(connection);
          return;
        }
        const auto data = connection->head.data();
        const std::string_view head(static_cast<const char*>(data.data()), data.size());
        if (listener->held_ || !is_launch_request(head, listener->path_)) return listener->refuse(connection);
        listener->held_ = connection;
        listener->answer_when_both_are_here();
      });
}

void LaunchListener::refuse(const std::shared_ptr<Connection>& connection) {
  asio::async_write(connection->socket, asio::buffer(kNotFound),
                    [self = weak_from_this(), connection](std::error_code, std::size_t) {
                      if (const auto listener = self.lock()) listener->connections_.erase(connection);
                    });
}

void LaunchListener::release(std::string start_url, std::function<void(Result<void>)> answered) {
  if (!fits_a_header(start_url)) return answered(make_error("the start address cannot be a redirect"));
  start_url_ = std::move(start_url);
  answered_ = std::move(answered);
  answer_when_both_are_here();
}

void LaunchListener::answer_when_both_are_here() {
  if (!held_ || !start_url_ || !answered_) return;
  auto response = std::make_shared<std::string>(
      "HTTP/1.1 302 Found\r\nLocation: " + *start_url_ +
      "\r\nCache-Control: no-store\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
  asio::async_write(held_->socket, asio::buffer(*response),
                    [self = weak_from_this(), response](std::error_code error, std::size_t) {
                      const auto listener = self.lock();
                      if (!listener || !listener->answered_) return;
                      auto answered = std::move(listener->answered_);
                      listener->close();
                      if (error) return answered(make_error("answering the first page: " + error.message()));
                      answered({});
                    });
}

void LaunchListener::close() {
  if (closed_) return;
  closed_ = true;
  std::error_code ignored;
  acceptor_.close(ignored);
  for (const auto& connection : connections_) {
    connection->socket.shutdown(asio::ip::tcp::socket::shutdown_both, ignored);
    connection->socket.close(ignored);
  }
  connections_.clear();
  held_.reset();
}

}  // namespace orvanta::linux_backend
