/*
 * Moves messages between the event loop and the browser's two pipe ends. start() begins a read
 * loop that re-arms itself after each chunk, gathers bytes in pending_ and cuts out complete
 * messages; handle_message pairs replies with waiting_ by id and passes the rest to the event
 * handler. send() queues text in outgoing_, which one write at a time drains. A read or write
 * error other than cancellation ends in mark_closed.
 */
#include "platform/linux/devtools_connection.h"

#include <asio/write.hpp>

namespace orvanta::linux_backend {

DevToolsConnection::DevToolsConnection(asio::io_context& io, int command_fd, int event_fd)
    : writer_(io, command_fd), reader_(io, event_fd) {}

DevToolsConnection::~DevToolsConnection() { close(); }

void DevToolsConnection::start() { read_more(); }

void DevToolsConnection::close() {
  std::error_code ignored;
  writer_.close(ignored);
  reader_.close(ignored);
  closed_ = true;
}

void DevToolsConnection::mark_closed() {
  if (closed_) return;
  // Closing first makes a send() from a handler below fail at once instead of registering a reply
  // that cannot come.
  close();
  // Callers waiting on a reply learn that none will come.
  auto waiting = std::move(waiting_);
  waiting_.clear();
  for (auto& [id, handler] : waiting) {
    if (handler) handler(DevToolsReply{false, {}, "the web view runtime closed its connection"});
  }
  // An owner's own close() runs neither this handler nor the waiting ones.
  if (on_closed_) on_closed_();
}

void DevToolsConnection::read_more() {
  reader_.async_read_some(asio::buffer(chunk_), [this, alive = std::weak_ptr<int>(lifetime_)](
                                                   std::error_code error, std::size_t size) {
    if (alive.expired()) return;
    if (error) {
      if (error != asio::error::operation_aborted) mark_closed();
      return;
    }
    pending_.append(chunk_, size);
    std::size_t start = 0;
    // scanned_ skips bytes already searched, so a message spread over many chunks is not
    // rescanned. With "{}", NUL and three more bytes buffered, the message ends at 2, start
    // becomes 3, and the three bytes left are marked scanned.
    for (std::size_t end = pending_.find('\0', scanned_); end != std::string::npos;
         end = pending_.find('\0', start)) {
      handle_message(std::string_view(pending_).substr(start, end - start));
      // The handler may have closed the connection; the remaining messages are then dropped and no
      // new read starts.
      if (closed_) return;
      start = end + 1;
    }
    pending_.erase(0, start);
    scanned_ = pending_.size();
    read_more();
  });
}

void DevToolsConnection::handle_message(std::string_view text) {
  auto message = nlohmann::json::parse(text, nullptr, false);
  if (!message.is_object()) return;  // the browser speaks JSON; anything else is ignored
  if (const auto id = message.find("id"); id != message.end() && id->is_number_unsigned()) {
    const auto found = waiting_.find(id->get<std::uint64_t>());
    if (found == waiting_.end()) return;
    auto handler = std::move(found->second);
    // Erased before the call, so the handler runs once and may itself send commands.
    waiting_.erase(found);
    DevToolsReply reply;
    if (const auto error = message.find("error"); error != message.end()) {
      reply.error = error->value("message", std::string("unknown DevTools error"));
    } else {
      reply.ok = true;
      if (const auto result = message.find("result"); result != message.end()) reply.result = std::move(*result);
    }
    handler(reply);
    return;
  }
  if (on_event_) on_event_(message);
}

void DevToolsConnection::send(const std::string& method, nlohmann::json params,
                              const std::string& session_id, ReplyHandler on_reply) {
  if (closed_) {
    if (on_reply) on_reply(DevToolsReply{false, {}, "the web view runtime closed its connection"});
    return;
  }
  const std::uint64_t id = next_id_++;
  nlohmann::json message = {{"id", id}, {"method", method}, {"params", std::move(params)}};
  if (!session_id.empty()) message["sessionId"] = session_id;
  if (on_reply) waiting_.emplace(id, std::move(on_reply));
  std::string text = message.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  // dump() escapes control characters, so this is the message's only NUL byte.
  text.push_back('\0');
  outgoing_.push_back(std::move(text));
  if (!writing_) write_next();
}

void DevToolsConnection::write_next() {
  if (outgoing_.empty() || closed_) {
    writing_ = false;
    return;
  }
  writing_ = true;
  // The buffer points into the front string, which must stay queued until the write completes;
  // push_back on a deque leaves it in place.
  asio::async_write(writer_, asio::buffer(outgoing_.front()),
                    [this, alive = std::weak_ptr<int>(lifetime_)](std::error_code error, std::size_t) {
    if (alive.expired()) return;
    if (error) {
      writing_ = false;
      if (error != asio::error::operation_aborted) mark_closed();
      return;
    }
    outgoing_.pop_front();
    write_next();
  });
}

}  // namespace orvanta::linux_backend
