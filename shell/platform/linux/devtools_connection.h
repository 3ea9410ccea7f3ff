#pragma once
// The DevTools protocol on a pipe pair: NUL-terminated JSON messages each way. Commands get their
// replies by id; everything else is an event. Lives on the event loop's thread.

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include <asio/io_context.hpp>
#include <asio/posix/stream_descriptor.hpp>
#include <nlohmann/json.hpp>

namespace orvanta::linux_backend {

struct DevToolsReply {
  bool ok = false;
  nlohmann::json result = nlohmann::json::object();  // the "result" object when ok
  std::string error;      // the protocol's error message otherwise
};

class DevToolsConnection {
 public:
  using ReplyHandler = std::function<void(const DevToolsReply&)>;
  // The event is the handler's to take values out of; nothing reads it afterwards.
  using EventHandler = std::function<void(nlohmann::json& event)>;

  DevToolsConnection(asio::io_context& io, int command_fd, int event_fd);
  ~DevToolsConnection();
  DevToolsConnection(const DevToolsConnection&) = delete;
  DevToolsConnection& operator=(const DevToolsConnection&) = delete;

  void set_event_handler(EventHandler handler) { on_event_ = std::move(handler); }
  // Called once when the browser's end of the pipe closes.
  void set_closed_handler(std::function<void()> handler) { on_closed_ = std::move(handler); }
  void start();

  // session_id empty: a browser-level command. Without on_reply the reply is not waited for.
  void send(const std::string& method, nlohmann::json params, const std::string& session_id = {},
            ReplyHandler on_reply = {});

  bool closed() const { return closed_; }
  void close();

 private:
  void read_more();
  void handle_message(std::string_view text);
  void write_next();
  void mark_closed();

  asio::posix::stream_descriptor writer_;
  asio::posix::stream_descriptor reader_;
  std::string pending_;
  std::size_t scanned_ = 0;
  char chunk_[64 * 1024];
  std::deque<std::string> outgoing_;
  bool writing_ = false;
  bool closed_ = false;
  std::uint64_t next_id_ = 1;
  std::map<std::uint64_t, ReplyHandler> waiting_;
  EventHandler on_event_;
  std::function<void()> on_closed_;
  // Completion handlers that outlive the connection find this token gone and do nothing.
  std::shared_ptr<int> lifetime_ = std::make_shared<int>(0);
};

}  // namespace orvanta::linux_backend
