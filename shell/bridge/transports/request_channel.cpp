#include "bridge/transports/request_channel.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "bridge/bridge_names.h"
#include "bridge/transports/header_values.h"
#include "bridge/dispatch/invoke_key_check.h"
#include "bridge/text/json_parse.h"
#include "bridge/text/utf8_text.h"
#include "support/ascii_case.h"

namespace orvanta {
namespace {

constexpr std::string_view kOctetStream = "application/octet-stream";
constexpr std::string_view kJson = "application/json";

// Every answer of the scheme carries these, so pages of any origin can read the outcome header.
void add_cors_headers(WebResponse& response) {
  response.headers.push_back({"Access-Control-Allow-Origin", "*"});
  response.headers.push_back({"Access-Control-Expose-Headers", bridge_names::kOutcomeHeader});
}

bool is_token_char(char c) {
  if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
  return std::string_view("!#$%&'*+-.^_`|~").find(c) != std::string_view::npos;
}

// A media type after RFC 9110: type "/" subtype *( OWS ";" OWS [ name "=" value ] ).
class MediaTypeReader {
 public:
  explicit MediaTypeReader(std::string_view text) : text_(text) {}

  // Whether the whole text is a valid media type; then essence() and parameters() describe it.
  bool read() {
    skip_whitespace();
    const std::size_t start = at_;
    if (!token() || !take('/') || !token()) return false;
    essence_.assign(text_.substr(start, at_ - start));
    for (char& c : essence_) c = ascii_lower(c);
    const std::size_t essence_end = at_;
    std::size_t end = at_;
    for (;;) {
      skip_whitespace();
      if (at_ == text_.size()) break;
      if (!take(';')) return false;
      skip_whitespace();
      if (at_ == text_.size() || text_[at_] == ';') {
        end = at_;
        continue;
      }
      if (!token() || !take('=')) return false;
      if (!(quoted_string() || token())) return false;
      end = at_;
    }
    parameters_ = text_.substr(essence_end, end - essence_end);
    return true;
  }

  // The type and subtype in lower case.
  const std::string& essence() const { return essence_; }
  // The parameters as they came, up to the last one.
  std::string_view parameters() const { return parameters_; }

 private:
  bool token() {
    const std::size_t start = at_;
    while (at_ < text_.size() && is_token_char(text_[at_])) ++at_;
    return at_ > start;
  }
  bool take(char c) {
    if (at_ == text_.size() || text_[at_] != c) return false;
    ++at_;
    return true;
  }
  bool quoted_string() {
    if (!take('"')) return false;
    while (at_ < text_.size()) {
      const char c = text_[at_++];
      if (c == '"') return true;
      if (c == '\\') {
        if (at_ == text_.size()) return false;
        ++at_;
      }
    }
    return false;
  }
  void skip_whitespace() {
    while (at_ < text_.size() && (text_[at_] == ' ' || text_[at_] == '\t')) ++at_;
  }

  std::string_view text_;
  std::size_t at_ = 0;
  std::string essence_;
  std::string_view parameters_;
};

// The first position from `from` on whose character is one of `stops`. The string's own
// find_first_of searches the stop set with memchr once for every character; the algorithm compares.
std::size_t find_stop(std::string_view text, std::size_t from, std::string_view stops) {
  const auto found = std::find_first_of(text.begin() + from, text.end(), stops.begin(), stops.end());
  return found == text.end() ? std::string_view::npos : static_cast<std::size_t>(found - text.begin());
}

// The path of the request URL without its leading "/"; no query, no fragment.
std::string_view url_path_rest(std::string_view url) {
  std::size_t start = 0;
  if (const auto scheme_end = url.find("://"); scheme_end != std::string_view::npos) {
    start = find_stop(url, scheme_end + 3, "/?#");
    if (start == std::string_view::npos) return {};
  }
  std::string_view path = url.substr(start);
  path = path.substr(0, find_stop(path, 0, "?#"));
  if (path.starts_with('/')) path.remove_prefix(1);
  return path;
}

// The headers a POST is read from, each the first of its name; found in one pass.
struct BridgeHeaders {
  const std::string* content_type = nullptr;
  const std::string* invoke_key = nullptr;
  const std::string* origin = nullptr;
  const std::string* callback = nullptr;
  const std::string* error = nullptr;
};

BridgeHeaders find_bridge_headers(const std::vector<HttpHeader>& headers) {
  BridgeHeaders found;
  const std::pair<std::string_view, const std::string**> wanted[] = {
      {"Content-Type", &found.content_type},
      {bridge_names::kInvokeKeyHeader, &found.invoke_key},
      {"Origin", &found.origin},
      {bridge_names::kCallbackHeader, &found.callback},
      {bridge_names::kErrorHeader, &found.error}};
  for (const auto& header : headers) {
    for (const auto& [name, slot] : wanted) {
      if (!*slot && same_header_name(header.name, name)) *slot = &header.value;
    }
  }
  return found;
}

// The header's value, which must be there and be text; it stays in the request.
Result<std::string_view> text_header(const std::string* value, std::string_view name) {
  if (!value) return make_error("missing " + std::string(name) + " header");
  if (!is_visible_ascii(*value))
    return make_error(std::string(name) + " header value must be a string");
  return std::string_view(*value);
}

Result<std::uint32_t> id_header(const std::string* value, std::string_view name) {
  auto text = text_header(value, name);
  if (!text) return make_error(text.error());
  const auto id = parse_decimal_u32(*text);
  if (!id) return make_error(std::string(name) + " header value must be a numeric string");
  return *id;
}

// A page sends every request from the same origin, so the last one parsed is kept for the next;
// each thread that reads requests has its own. Whether the text is a URL; the URL goes to `origin`.
bool parse_origin(std::string_view text, Url& origin) {
  thread_local std::string last_text;
  thread_local std::optional<Url> last_url;
  if (!last_url || text != last_text) {
    auto parsed = parse_url(text);
    if (!parsed) return false;
    last_text.assign(text);
    last_url = std::move(*parsed);
  }
  origin = *last_url;
  return true;
}

// The media type's text is built only for the failure that names it.
Result<void> read_payload(const MediaTypeReader* media_type, std::vector<std::uint8_t>& body,
                          InvokePayload& payload) {
  const std::string_view essence = media_type ? std::string_view(media_type->essence()) : kOctetStream;
  if (essence == kOctetStream) {
    payload = std::move(body);
    return {};
  }
  if (essence == kJson) {
    if (body.empty()) {
      payload = nlohmann::json::object();
      return {};
    }
    // A platform that leaves the JSON reader's padding after the body spares it a copy of the text.
    const bool padded = body.capacity() - body.size() >= kJsonReadPadding;
    try {
      payload = parse_json_text({reinterpret_cast<const char*>(body.data()), body.size()}, padded);
    } catch (const nlohmann::json::exception& error) {
      return make_error(error.what());
    }
    // The text is read: its memory goes back now, for the command's own answer to take, rather
    // than when the request ends after the command.
    body = std::vector<std::uint8_t>();
    return {};
  }
  return make_error("content type " + media_type->essence() + std::string(media_type->parameters()) +
                    " is not implemented");
}

// Fills the request from the POST in the order the page learns of failures; the first failure's
// text is the answer. Filling in place keeps the request from being moved on every step; the body
// and headers are taken out of the POST.
Result<void> read_post(WebRequest& request, std::string_view process_key, CommandRequest& parsed) {
  parsed.command = repair_utf8(percent_decode(url_path_rest(request.url)));
  const BridgeHeaders headers = find_bridge_headers(request.headers);

  // A value that is not text cannot name a type, so it counts as no header at all.
  std::optional<MediaTypeReader> media_type;
  if (const std::string* value = headers.content_type; value && is_visible_ascii(*value)) {
    media_type.emplace(*value);
    if (!media_type->read()) return make_error("unknown content type");
  }

  auto invoke_key = text_header(headers.invoke_key, bridge_names::kInvokeKeyHeader);
  if (!invoke_key) return make_error(invoke_key.error());
  parsed.invoke_key = *invoke_key;

  const std::string* origin = headers.origin;
  if (!origin) return make_error("missing Origin header");
  if (!is_visible_ascii(*origin)) return make_error("Origin header value must be a string");
  if (!parse_origin(*origin, parsed.origin)) return make_error("Origin header is not a valid URL");

  auto callback = id_header(headers.callback, bridge_names::kCallbackHeader);
  if (!callback) return make_error(callback.error());
  parsed.callback = *callback;
  auto error = id_header(headers.error, bridge_names::kErrorHeader);
  if (!error) return make_error(error.error());
  parsed.error = *error;

  // A frame without the key cannot make the program parse what it sent: its request goes on
  // without a payload, for the dispatcher to drop.
  if (!same_invoke_key(parsed.invoke_key, process_key)) {
    parsed.payload = nlohmann::json();
    parsed.headers = std::move(request.headers);
    return {};
  }
  if (auto read = read_payload(media_type ? &*media_type : nullptr, request.body, parsed.payload); !read) {
    return read;
  }
  parsed.headers = std::move(request.headers);
  return {};
}

}  // namespace

Result<CommandRequest> parse_request_channel_post(WebRequest request, std::string_view invoke_key) {
  CommandRequest parsed;
  if (auto read = read_post(request, invoke_key, parsed); !read) return make_error(read.error());
  return parsed;
}

WebResponse outcome_response(InvokeOutcome outcome) {
  WebResponse response;
  response.headers.reserve(4);
  const bool bytes = outcome.kind == InvokeOutcome::Kind::ResolvedBytes;
  response.headers.push_back({"Content-Type", std::string(bytes ? kOctetStream : kJson)});
  response.headers.push_back(
      {bridge_names::kOutcomeHeader, outcome.is_rejected() ? "error" : "ok"});
  add_cors_headers(response);
  // Either is moved, not copied: an answer of megabytes goes to the engine as it was written.
  if (bytes) {
    response.body = std::move(outcome.bytes);
  } else {
    response.body = std::move(outcome.json_text);
  }
  return response;
}

WebResponse request_channel_failure(int status, std::string_view text) {
  WebResponse response;
  response.status = status;
  response.reason = status == 405   ? "Method Not Allowed"
                    : status == 413 ? "Payload Too Large"
                                    : "Internal Server Error";
  response.headers.push_back({"Content-Type", "text/plain"});
  add_cors_headers(response);
  response.body = std::string(text);
  return response;
}

void serve_request_channel(WebRequest request, const RequestChannelSource& source,
                           WebResponder respond,
                           const RequestSink& dispatch) {
  if (request.method == "OPTIONS") {
    WebResponse response;
    response.headers.push_back({"Access-Control-Allow-Headers", "*"});
    add_cors_headers(response);
    respond(std::move(response));
    return;
  }
  if (request.method != "POST") {
    respond(request_channel_failure(405, "only POST and OPTIONS are allowed"));
    return;
  }
  if (!source.webview_exists) {
    respond(request_channel_failure(500, "failed to acquire webview reference"));
    return;
  }
  // The platform leaves a body over the limit undecoded, and never hands on one it could not read
  // as empty; neither is parsed.
  if (request.body_state == WebRequest::BodyState::too_large) {
    respond(request_channel_failure(413, "request body too large"));
    return;
  }
  if (request.body_state == WebRequest::BodyState::unreadable) {
    respond(request_channel_failure(500, "request body could not be read"));
    return;
  }
  CommandRequest command;
  if (auto read = read_post(request, source.invoke_key, command); !read) {
    respond(request_channel_failure(500, read.error()));
    return;
  }
  command.window_label = source.window_label;
  command.webview_label = source.webview_label;
  command.sender = SendingDocument{std::move(request.document), source.channel_queue};
  command.reply = ReplyChannel([respond](InvokeOutcome outcome) { respond(outcome_response(std::move(outcome))); },
                               [respond] { respond(WebResponse::refusal()); });
  dispatch(std::move(command));
}

}  // namespace orvanta
