/*
 * Turns a POST on the bridge's request scheme into a CommandRequest and the command's outcome back
 * into a web response. serve_request_channel answers preflights and unusable requests itself.
 * Otherwise it has the URL, headers and body parsed, adds what the source knows and hands the
 * command to dispatch, with the responder wrapped in the reply channel. Parsing stops at the first
 * error, whose text goes out with status 500.
 */
#include "bridge/request_channel.h"

#include <optional>

#include "bridge/bridge_names.h"
#include "bridge/header_values.h"
#include "bridge/utf8_text.h"

namespace orvanta {
namespace {

constexpr std::string_view kOctetStream = "application/octet-stream";
constexpr std::string_view kJson = "application/json";

// Every answer of the scheme carries these, so pages of any origin can read the outcome header.
void add_cors_headers(WebResponse& response) {
  response.headers.push_back({"Access-Control-Allow-Origin", "*"});
  response.headers.push_back({"Access-Control-Expose-Headers", bridge_names::kOutcomeHeader});
}

// The token characters of RFC 9110. Separators such as "/", ";", "=" and the double quote are not
// among them, so token() stops there.
bool is_token_char(char c) {
  if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
  return std::string_view("!#$%&'*+-.^_`|~").find(c) != std::string_view::npos;
}

char ascii_lower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// A media type after RFC 9110: type "/" subtype *( OWS ";" OWS [ name "=" value ] ).
class MediaTypeReader {
 public:
  explicit MediaTypeReader(std::string_view text) : text_(text) {}

  // The type with its essence in lower case, parameters as they came; nothing when invalid.
  std::optional<std::string> read() {
    // A reader works once: at_ is not reset, and essence_ is set only when the whole text was
    // valid. For " Application/JSON ; charset=UTF-8 " the result is "application/json ;
    // charset=UTF-8", without the outer spaces, and the essence is "application/json".
    skip_whitespace();
    const std::size_t start = at_;
    if (!token() || !take('/') || !token()) return std::nullopt;
    std::string essence;
    for (std::size_t i = start; i < at_; ++i) essence += ascii_lower(text_[i]);
    const std::size_t essence_end = at_;
    std::size_t end = at_;
    for (;;) {
      skip_whitespace();
      if (at_ == text_.size()) break;
      if (!take(';')) return std::nullopt;
      skip_whitespace();
      // An empty parameter is allowed, as in "text/plain;;q=1" or after a trailing ";". A second
      // ";" is not taken here; the next round takes it.
      if (at_ == text_.size() || text_[at_] == ';') {
        end = at_;
        continue;
      }
      if (!token() || !take('=')) return std::nullopt;
      // A quoted string that never closes leaves at_ at the end of the text, where token() fails
      // too, so the fallback cannot accept half of one.
      if (!(quoted_string() || token())) return std::nullopt;
      end = at_;
    }
    essence_ = essence;
    return essence + std::string(text_.substr(essence_end, end - essence_end));
  }

  const std::string& essence() const { return essence_; }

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
      // The character after a backslash is taken whatever it is, so an escaped quote does not end
      // the string.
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
};

// The path of the request URL without its leading "/"; no query, no fragment.
std::string_view url_path_rest(std::string_view url) {
  std::size_t start = 0;
  if (const auto scheme_end = url.find("://"); scheme_end != std::string_view::npos) {
    start = url.find_first_of("/?#", scheme_end + 3);
    if (start == std::string_view::npos) return {};
  }
  std::string_view path = url.substr(start);
  path = path.substr(0, path.find_first_of("?#"));
  if (path.starts_with('/')) path.remove_prefix(1);
  return path;
}

Result<std::string> text_header(const std::vector<HttpHeader>& headers, std::string_view name) {
  const std::string* value = find_header(headers, name);
  if (!value) return make_error("missing " + std::string(name) + " header");
  if (!is_visible_ascii(*value))
    return make_error(std::string(name) + " header value must be a string");
  return *value;
}

Result<std::uint32_t> id_header(const std::vector<HttpHeader>& headers, std::string_view name) {
  auto text = text_header(headers, name);
  if (!text) return make_error(text.error());
  const auto id = parse_decimal_u32(*text);
  if (!id) return make_error(std::string(name) + " header value must be a numeric string");
  return *id;
}

// The essence alone picks the payload's form; the full media type serves only the error text, so a
// parameter such as a charset changes nothing.
Result<InvokePayload> body_payload(const std::string& media_type, const std::string& essence,
                                   const std::vector<std::uint8_t>& body) {
  if (essence == kOctetStream) return InvokePayload(body);
  if (essence == kJson) {
    // An empty text is not valid JSON and parse() would throw, so a call without a body gets {} as
    // its arguments.
    if (body.empty()) return InvokePayload(nlohmann::json::object());
    try {
      return InvokePayload(nlohmann::json::parse(body.begin(), body.end()));
    } catch (const nlohmann::json::exception& error) {
      return make_error(error.what());
    }
  }
  return make_error("content type " + media_type + " is not implemented");
}

}  // namespace

Result<CommandRequest> parse_request_channel_post(const WebRequest& request) {
  CommandRequest parsed;
  // Decoding comes after the path is cut out, so an encoded "?" or "/" (%3F, %2F) stays part of
  // the name. Decoded bytes need not be UTF-8, hence the repair last.
  parsed.command = repair_utf8(percent_decode(url_path_rest(request.url)));

  std::string media_type(kOctetStream);
  std::string essence(kOctetStream);
  // A value that is not text cannot name a type, so it counts as no header at all.
  if (const std::string* value = find_header(request.headers, "Content-Type");
      value && is_visible_ascii(*value)) {
    MediaTypeReader reader(*value);
    auto read = reader.read();
    if (!read) return make_error("unknown content type");
    media_type = std::move(*read);
    essence = reader.essence();
  }

  auto invoke_key = text_header(request.headers, bridge_names::kInvokeKeyHeader);
  if (!invoke_key) return make_error(invoke_key.error());
  parsed.invoke_key = std::move(*invoke_key);

  const std::string* origin = find_header(request.headers, "Origin");
  if (!origin) return make_error("missing Origin header");
  if (!is_visible_ascii(*origin)) return make_error("Origin header value must be a string");
  auto origin_url = parse_url(*origin);
  if (!origin_url) return make_error("Origin header is not a valid URL");
  parsed.origin = std::move(*origin_url);

  auto callback = id_header(request.headers, bridge_names::kCallbackHeader);
  if (!callback) return make_error(callback.error());
  parsed.callback = *callback;
  auto error = id_header(request.headers, bridge_names::kErrorHeader);
  if (!error) return make_error(error.error());
  parsed.error = *error;

  // The body comes last, so no JSON is parsed for a request whose headers already failed.
  auto payload = body_payload(media_type, essence, request.body);
  if (!payload) return make_error(payload.error());
  parsed.payload = std::move(*payload);
  parsed.headers = request.headers;
  return parsed;
}

WebResponse outcome_response(const InvokeOutcome& outcome) {
  WebResponse response;
  // The status stays 200 for a rejection too; the outcome header is what tells the two apart.
  const bool bytes = outcome.kind == InvokeOutcome::Kind::ResolvedBytes;
  response.headers.push_back({"Content-Type", std::string(bytes ? kOctetStream : kJson)});
  response.headers.push_back(
      {bridge_names::kOutcomeHeader, outcome.is_rejected() ? "error" : "ok"});
  add_cors_headers(response);
  if (bytes) {
    response.body = outcome.bytes;
  } else {
    response.body.assign(outcome.json_text.begin(), outcome.json_text.end());
  }
  return response;
}

WebResponse request_channel_failure(int status, std::string_view text) {
  WebResponse response;
  response.status = status;
  response.reason = status == 405 ? "Method Not Allowed" : "Internal Server Error";
  response.headers.push_back({"Content-Type", "text/plain"});
  add_cors_headers(response);
  response.body.assign(text.begin(), text.end());
  return response;
}

void serve_request_channel(const WebRequest& request, const RequestChannelSource& source,
                           WebResponder respond,
                           const std::function<void(CommandRequest)>& dispatch) {
  // The CORS preflight a browser sends ahead of a POST with custom headers. It carries no command,
  // so it is answered before the web view is looked at. POST itself need not be listed, since CORS
  // allows that method by default.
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
  auto parsed = parse_request_channel_post(request);
  if (!parsed) {
    respond(request_channel_failure(500, parsed.error()));
    return;
  }
  CommandRequest command = std::move(parsed).value();
  // The labels come from the source, not from the request, so a page cannot name another window or
  // web view through its URL or headers.
  command.window_label = source.window_label;
  command.webview_label = source.webview_label;
  command.sender = SendingDocument{request.evaluate, source.channel_queue};
  // respond is moved away only here, after the last early return that uses it. From now on the
  // response waits for the channel's answer.
  command.reply = ReplyChannel([respond = std::move(respond)](InvokeOutcome outcome) {
    respond(outcome_response(outcome));
  });
  dispatch(std::move(command));
}

}  // namespace orvanta
