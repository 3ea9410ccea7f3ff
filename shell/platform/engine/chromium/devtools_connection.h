#pragma once
// The DevTools protocol on a pipe pair: NUL-terminated JSON messages each way. Commands get their
// replies by id; everything else is an event. Lives on the event loop's thread.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include <asio/io_context.hpp>
#include <asio/posix/stream_descriptor.hpp>
#include <nlohmann/json.hpp>

namespace orvanta::linux_backend {

// The largest message read from the browser. A page decides how large some of them are (a request
// body, a binding's payload), so the reader must not hold more than this of one; the bridge's own
// largest messages (an 8 MiB body, Base64 in JSON) stay far below it.
inline constexpr std::size_t kMaxDevToolsMessageBytes = 96 * 1024 * 1024;
// How much of a message over the limit its handler sees: enough to find the ids near its start.
inline constexpr std::size_t kOversizeHeadBytes = 4 * 1024;

struct DevToolsReply {
  bool ok = false;
  nlohmann::json result = nlohmann::json::object();  // the "result" object when ok
  std::string error;      // the protocol's error message otherwise
};

// A command's field whose value is Base64 text: written into the command as it is, since it needs no
// escaping, where the JSON writer would look at every byte of a large body one by one.
struct Base64Field {
  std::string name;
  std::string text;  // from base64_encode
};

class DevToolsConnection {
 public:
  using ReplyHandler = std::function<void(const DevToolsReply&)>;
  // The event is the handler's to take values out of; nothing reads it afterwards.
  using EventHandler = std::function<void(nlohmann::json& event)>;
  // The first kOversizeHeadBytes of a message that was skipped for its size.
  using OversizeHandler = std::function<void(std::string_view head)>;

  DevToolsConnection(asio::io_context& io, int command_fd, int event_fd,
                     std::size_t max_message_bytes = kMaxDevToolsMessageBytes);
  ~DevToolsConnection();
  DevToolsConnection(const DevToolsConnection&) = delete;
  DevToolsConnection& operator=(const DevToolsConnection&) = delete;

  void set_event_handler(EventHandler handler) { on_event_ = std::move(handler); }
  // Called once when the browser's end of either pipe closes or a write to it fails.
  void set_closed_handler(std::function<void()> handler) { on_closed_ = std::move(handler); }
  void set_oversize_handler(OversizeHandler handler) { on_oversize_ = std::move(handler); }
  void start();

  // session_id empty: a browser-level command. Without on_reply the reply is not waited for.
  // Handlers never run inside this call, except on_reply when the connection is already closed.
  void send(const std::string& method, nlohmann::json params, const std::string& session_id = {},
            ReplyHandler on_reply = {});
  // The same with one more field of params, given as Base64 text.
  void send(const std::string& method, nlohmann::json params, Base64Field field,
            const std::string& session_id, ReplyHandler on_reply = {});

  // For shutdown, when the event loop no longer runs: writes whatever is queued and then this
  // browser-level command, waiting at most the timeout for the pipe to take them. Gives up quietly
  // on a failed write or when the time is up; no handler runs.
  void send_blocking(const std::string& method, nlohmann::json params,
                     std::chrono::milliseconds timeout);

  bool closed() const { return closed_; }
  void close();

 private:
  void read_more();
  void take_input(std::string_view data);
  void skip_oversize(std::string_view piece);
  void handle_message(std::string_view text);
  void queue_command(const std::string& method, nlohmann::json params, const Base64Field* field,
                     const std::string& session_id, ReplyHandler on_reply);
  std::string command_text(const std::string& method, nlohmann::json params,
                           const Base64Field* field, const std::string& session_id,
                           std::uint64_t id) const;
  std::error_code write_queued();
  void flush();
  void wait_writable();
  void fail_writing();
  void mark_closed();

  asio::posix::stream_descriptor writer_;
  asio::posix::stream_descriptor reader_;
  const std::size_t max_message_bytes_;
  // The message being read, in the pieces it arrived in, joined once when its NUL arrives: adding
  // to one growing text would copy a large message over and over.
  std::vector<std::string> parts_;
  std::size_t buffered_ = 0;
  // Inside a message over the limit: everything up to its NUL is dropped unread.
  bool skipping_ = false;
  char chunk_[64 * 1024];
  // Commands not yet taken by the pipe; the first may be partly written.
  std::deque<std::string> outgoing_;
  std::size_t front_written_ = 0;
  bool waiting_writable_ = false;
  bool write_failed_ = false;
  bool closed_ = false;
  std::uint64_t next_id_ = 1;
  std::map<std::uint64_t, ReplyHandler> waiting_;
  EventHandler on_event_;
  std::function<void()> on_closed_;
  OversizeHandler on_oversize_;
  // Completion handlers that outlive the connection find this token gone and do nothing.
  std::shared_ptr<int> lifetime_ = std::make_shared<int>(0);
};

}  // namespace orvanta::linux_backend
