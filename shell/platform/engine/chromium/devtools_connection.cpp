#include "platform/engine/chromium/devtools_connection.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <climits>
#include <optional>

#include <asio/post.hpp>

#include "platform/engine/chromium/post_data_text.h"

namespace orvanta::linux_backend {
namespace {

constexpr const char* kClosedText = "the web view runtime closed its connection";

// The id of a message that begins as a reply does, `{"id":<digits>,` or `{"id":<digits>}`.
std::optional<std::uint64_t> leading_reply_id(std::string_view text) {
  constexpr std::string_view kStart = R"({"id":)";
  if (!text.starts_with(kStart)) return std::nullopt;
  const char* const end = text.data() + text.size();
  std::uint64_t id = 0;
  const auto [next, error] = std::from_chars(text.data() + kStart.size(), end, id);
  if (error != std::errc() || next == end || (*next != ',' && *next != '}')) return std::nullopt;
  return id;
}

}  // namespace

DevToolsConnection::DevToolsConnection(asio::io_context& io, int command_fd, int event_fd,
                                       std::size_t max_message_bytes)
    : writer_(io, command_fd), reader_(io, event_fd), max_message_bytes_(max_message_bytes) {
  // Commands are written as far as the pipe takes them at once; the rest waits for the loop.
  std::error_code ignored;
  writer_.native_non_blocking(true, ignored);
}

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
  close();
  // Callers waiting on a reply learn that none will come.
  auto waiting = std::move(waiting_);
  waiting_.clear();
  for (auto& [id, handler] : waiting) {
    if (handler) handler(DevToolsReply{false, {}, kClosedText});
  }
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
    take_input(std::string_view(chunk_, size));
    if (alive.expired() || closed_) return;
    read_more();
  });
}

void DevToolsConnection::take_input(std::string_view data) {
  const std::weak_ptr<int> alive = lifetime_;
  while (!data.empty()) {
    const std::size_t end = data.find('\0');
    const std::string_view piece = data.substr(0, end);
    if (skipping_) {
      if (end == std::string_view::npos) return;
      skipping_ = false;
    } else if (buffered_ + piece.size() > max_message_bytes_) {
      skip_oversize(piece);
      if (end == std::string_view::npos) {
        skipping_ = true;
        return;
      }
    } else if (end == std::string_view::npos) {
      parts_.emplace_back(piece);
      buffered_ += piece.size();
      return;
    } else if (parts_.empty()) {
      handle_message(piece);  // the whole message arrived in one read: no copy
    } else {
      std::string message;
      message.reserve(buffered_ + piece.size());
      for (const std::string& part : parts_) message += part;
      message += piece;
      parts_.clear();
      buffered_ = 0;
      handle_message(message);
    }
    // A handler may have closed the connection, or destroyed it along with `data`.
    if (alive.expired() || closed_) return;
    data.remove_prefix(end + 1);
  }
}

void DevToolsConnection::skip_oversize(std::string_view piece) {
  std::string head;
  head.reserve(kOversizeHeadBytes);
  for (const std::string& part : parts_) {
    head.append(part, 0, kOversizeHeadBytes - head.size());
    if (head.size() == kOversizeHeadBytes) break;
  }
  head.append(piece.substr(0, kOversizeHeadBytes - head.size()));
  parts_.clear();
  buffered_ = 0;
  if (on_oversize_) on_oversize_(head);
}

void DevToolsConnection::handle_message(std::string_view text) {
  // Most replies answer commands that nothing waits for (an answer evaluated in a page, a fulfilled
  // request); the browser writes a reply's id first, so such a reply is dropped unparsed. A reply
  // laid out otherwise is parsed below and dropped there.
  if (const auto id = leading_reply_id(text); id && !waiting_.contains(*id)) return;
  // Nothing reads a request body's text form, and parsing it would take most of the time.
  const auto lighter = without_post_data_text(text);
  auto message = nlohmann::json::parse(lighter ? std::string_view(*lighter) : text, nullptr, false);
  if (!message.is_object()) return;  // the browser speaks JSON; anything else is ignored
  if (const auto id = message.find("id"); id != message.end() && id->is_number_unsigned()) {
    const auto found = waiting_.find(id->get<std::uint64_t>());
    if (found == waiting_.end()) return;
    auto handler = std::move(found->second);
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

std::string DevToolsConnection::command_text(const std::string& method, nlohmann::json params,
                                             const Base64Field* field, const std::string& session_id,
                                             std::uint64_t id) const {
  constexpr auto kReplace = nlohmann::json::error_handler_t::replace;
  // The field joins the params as one more member, so they must be an object.
  if (field && !params.is_object()) params = nlohmann::json::object();
  nlohmann::json message = {{"id", id}, {"method", method}, {"params", std::move(params)}};
  if (!field && !session_id.empty()) message["sessionId"] = session_id;
  std::string text = message.dump(-1, ' ', false, kReplace);
  if (field) {
    // The params come last: the field goes in before their closing brace and the message's.
    text.resize(text.size() - 2);
    text.reserve(text.size() + field->name.size() + field->text.size() + session_id.size() + 32);
    if (text.back() != '{') text += ',';
    text += nlohmann::json(field->name).dump(-1, ' ', false, kReplace);
    text += ":\"";
    text += field->text;
    text += "\"}";
    if (!session_id.empty()) text += ",\"sessionId\":" + nlohmann::json(session_id).dump(-1, ' ', false, kReplace);
    text += '}';
  }
  text.push_back('\0');
  return text;
}

void DevToolsConnection::send(const std::string& method, nlohmann::json params,
                              const std::string& session_id, ReplyHandler on_reply) {
  queue_command(method, std::move(params), nullptr, session_id, std::move(on_reply));
}

void DevToolsConnection::send(const std::string& method, nlohmann::json params, Base64Field field,
                              const std::string& session_id, ReplyHandler on_reply) {
  queue_command(method, std::move(params), &field, session_id, std::move(on_reply));
}

void DevToolsConnection::queue_command(const std::string& method, nlohmann::json params,
                                       const Base64Field* field, const std::string& session_id,
                                       ReplyHandler on_reply) {
  if (closed_) {
    if (on_reply) on_reply(DevToolsReply{false, {}, kClosedText});
    return;
  }
  const std::uint64_t id = next_id_++;
  if (on_reply) waiting_.emplace(id, std::move(on_reply));
  outgoing_.push_back(command_text(method, std::move(params), field, session_id, id));
  if (!waiting_writable_ && !write_failed_) flush();
}

void DevToolsConnection::send_blocking(const std::string& method, nlohmann::json params,
                                       std::chrono::milliseconds timeout) {
  if (closed_ || write_failed_) return;
  outgoing_.push_back(command_text(method, std::move(params), nullptr, {}, next_id_++));
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    if (write_queued()) {
      write_failed_ = true;
      return;
    }
    if (outgoing_.empty()) return;
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(
                          deadline - std::chrono::steady_clock::now())
                          .count();
    if (left <= 0) return;
    pollfd writable{writer_.native_handle(), POLLOUT, 0};
    const int ready = ::poll(&writable, 1, static_cast<int>(std::min<decltype(left)>(left, INT_MAX)));
    if (ready < 0 && errno != EINTR) return;
  }
}

std::error_code DevToolsConnection::write_queued() {
  while (!outgoing_.empty()) {
    const std::string& front = outgoing_.front();
    const ssize_t written = ::write(writer_.native_handle(), front.data() + front_written_,
                                    front.size() - front_written_);
    if (written < 0) {
      if (errno == EINTR) continue;
      if (errno == EAGAIN || errno == EWOULDBLOCK) return {};
      return std::error_code(errno, std::system_category());
    }
    front_written_ += static_cast<std::size_t>(written);
    if (front_written_ == front.size()) {
      outgoing_.pop_front();
      front_written_ = 0;
    }
  }
  return {};
}

void DevToolsConnection::flush() {
  if (write_queued()) {
    fail_writing();
    return;
  }
  if (!outgoing_.empty()) wait_writable();
}

void DevToolsConnection::wait_writable() {
  waiting_writable_ = true;
  writer_.async_wait(asio::posix::stream_descriptor::wait_write,
                     [this, alive = std::weak_ptr<int>(lifetime_)](std::error_code error) {
    if (alive.expired()) return;
    waiting_writable_ = false;
    if (closed_ || write_failed_ || error == asio::error::operation_aborted) return;
    if (error) {
      fail_writing();
      return;
    }
    flush();
  });
}

void DevToolsConnection::fail_writing() {
  // The browser's end is gone (EPIPE). The connection closes from the loop, so the caller of send()
  // is never re-entered by the handlers that closing runs.
  write_failed_ = true;
  asio::post(writer_.get_executor(), [this, alive = std::weak_ptr<int>(lifetime_)] {
    if (!alive.expired()) mark_closed();
  });
}

}  // namespace orvanta::linux_backend
