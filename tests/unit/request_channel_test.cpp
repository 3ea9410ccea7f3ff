/*
 * Exercises the HTTP-style channel that carries a page's command calls, at three depths. Some
 * tests call the parser alone and compare the command, ids, origin and payload it reads or the
 * error text it gives. Others run the whole handler, collecting its responses and the command it
 * hands on, to check status codes, cross-origin headers and which check comes first. The last
 * builds a response from an outcome and checks that its buffer is reused. The inputs start from
 * one valid request, so a case can change just the part it is about.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "bridge/bridge_names.h"
#include "bridge/transports/request_channel.h"
#include "invoke_test_support.h"

namespace orvanta {
namespace {

using nlohmann::json;
using testing::bytes_of;

constexpr const char* kKeyHeader = bridge_names::kInvokeKeyHeader;
constexpr const char* kCallbackHeader = bridge_names::kCallbackHeader;
constexpr const char* kErrorHeader = bridge_names::kErrorHeader;
// Sent by good_headers and also given to the parser and the handler as the expected key, so a
// request passes the comparison unless a case replaces it.
constexpr const char* kKey = "0123456789abcdefghij";

// A well-formed greet POST; each case changes one thing.
class RequestChannelTest : public ::testing::Test {
 protected:
  // The command travels in the URL's path, so the default URL calls greet.
  static WebRequest post(std::vector<HttpHeader> headers, std::string body = "{\"name\":\"Ada\"}",
                         std::string url = "http://ipc.localhost/greet") {
    return WebRequest{"POST", std::move(url), std::move(headers), bytes_of(body)};
  }

  // The two ids differ so that a mix-up of callback and error would show in the parsed result.
  static std::vector<HttpHeader> good_headers() {
    return {{"Content-Type", "application/json"},
            {kKeyHeader, kKey},
            {"Origin", "https://app.orvanta.io"},
            {kCallbackHeader, "12"},
            {kErrorHeader, "34"}};
  }

  // The good headers with one replaced (value given) or removed (no value).
  static std::vector<HttpHeader> with(const std::string& name, std::optional<std::string> value) {
    // The replacement goes to the end of the list, so the header order changes. Names are compared
    // exactly, and a differently cased name would be added beside the original.
    auto headers = good_headers();
    std::erase_if(headers, [&](const HttpHeader& h) { return h.name == name; });
    if (value) headers.push_back({name, *value});
    return headers;
  }

  // Returns the first header with exactly this name. The "(none)" text keeps an absent header
  // apart from one with an empty value in failure messages.
  static std::string header(const WebResponse& response, std::string_view name) {
    for (const auto& [key, value] : response.headers) {
      if (key == name) return value;
    }
    return "(none)";
  }

  static std::string body(const WebResponse& response) {
    return {response.body.begin(), response.body.end()};
  }

  // Runs the whole handler; the dispatched request, if any, lands in `dispatched`.
  std::vector<WebResponse> serve(const WebRequest& request, bool webview_exists = true) {
    // The dispatch callback only stores the command and does not answer it. An empty result
    // together with a filled `dispatched` therefore means the request was accepted, while a
    // refusal gives one response.
    std::vector<WebResponse> responses;
    serve_request_channel(
        request, {"main", "main-view", webview_exists, nullptr, kKey},
        [&responses](WebResponse response) { responses.push_back(std::move(response)); },
        [this](CommandRequest command) { dispatched = std::move(command); });
    return responses;
  }

  // Refusals are checked too: without these headers a browser would keep a cross-origin page from
  // reading the answer, or the outcome header on it.
  static void expect_cors(const WebResponse& response) {
    EXPECT_EQ(header(response, "Access-Control-Allow-Origin"), "*");
    EXPECT_EQ(header(response, "Access-Control-Expose-Headers"), bridge_names::kOutcomeHeader);
  }

  // Keeps its value from one serve call to the next within a test, so a test that expects several
  // dispatches has to reset it in between.
  std::optional<CommandRequest> dispatched;
};

struct FailureCase {
  const char* label;
  std::vector<HttpHeader> headers;
  std::string body;
  std::string text;
};

TEST_F(RequestChannelTest, RefusesMalformedPostsWithTheFirstFailure) {
  const std::string key_name = kKeyHeader;
  const std::string callback_name = kCallbackHeader;
  const std::string error_name = kErrorHeader;
  const std::string numeric = " header value must be a numeric string";
  const std::string json_body = "{\"name\":\"Ada\"}";
  // Ids are unsigned 32-bit decimal numbers: 4294967296 is one past the largest, and a sign other
  // than a single leading plus, a space or an empty value is refused. In the "text/plain with
  // charset" case the media type comes back in lower case while the charset value keeps its
  // capitals.
  const FailureCase cases[] = {
      {"bad content type", with("Content-Type", "application json"), json_body,
       "unknown content type"},
      {"content type without subtype", with("Content-Type", "text/"), json_body,
       "unknown content type"},
      {"bad parameter", with("Content-Type", "application/json; charset"), json_body,
       "unknown content type"},
      {"text/plain", with("Content-Type", "text/plain"), json_body,
       "content type text/plain is not implemented"},
      {"text/plain with charset", with("Content-Type", "Text/Plain; charset=UTF-8"), json_body,
       "content type text/plain; charset=UTF-8 is not implemented"},
      {"missing key", with(key_name, std::nullopt), json_body, "missing " + key_name + " header"},
      {"key not text", with(key_name, "k\xC3\xA9y"), json_body,
       key_name + " header value must be a string"},
      {"missing origin", with("Origin", std::nullopt), json_body, "missing Origin header"},
      {"origin not text", with("Origin", "https://\xE2\x9C\x93.io"), json_body,
       "Origin header value must be a string"},
      {"origin not a URL", with("Origin", "app.orvanta.io"), json_body,
       "Origin header is not a valid URL"},
      {"opaque origin", with("Origin", "null"), json_body, "Origin header is not a valid URL"},
      {"missing callback", with(callback_name, std::nullopt), json_body,
       "missing " + callback_name + " header"},
      {"callback not text", with(callback_name, "1\x7f"), json_body,
       callback_name + " header value must be a string"},
      {"negative callback", with(callback_name, "-1"), json_body, callback_name + numeric},
      {"callback 2^32", with(callback_name, "4294967296"), json_body, callback_name + numeric},
      {"callback with letter", with(callback_name, "12a"), json_body, callback_name + numeric},
      {"empty callback", with(callback_name, ""), json_body, callback_name + numeric},
      {"lone plus", with(callback_name, "+"), json_body, callback_name + numeric},
      {"two plus signs", with(callback_name, "++12"), json_body, callback_name + numeric},
      {"padded callback", with(callback_name, " 12"), json_body, callback_name + numeric},
      {"missing error id", with(error_name, std::nullopt), json_body,
       "missing " + error_name + " header"},
      {"error id too big", with(error_name, "99999999999999999999"), json_body,
       error_name + numeric},
      // Earlier steps win: the key is read before the origin, the origin before the ids.
      {"no key and no origin",
       [] {
         auto h = with(kKeyHeader, std::nullopt);
         std::erase_if(h, [](const HttpHeader& x) { return x.name == "Origin"; });
         return h;
       }(),
       json_body, "missing " + key_name + " header"},
      {"bad origin and bad callback",
       [] {
         auto h = with("Origin", "nope");
         std::erase_if(h, [](const HttpHeader& x) { return x.name == kCallbackHeader; });
         return h;
       }(),
       json_body, "Origin header is not a valid URL"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    // Passing the matching key matters here, because with another key the body and its content
    // type would not be examined and those cases would not fail.
    auto parsed = parse_request_channel_post(post(c.headers, c.body), kKey);
    ASSERT_FALSE(parsed);
    EXPECT_EQ(parsed.error(), c.text);
  }
}

TEST_F(RequestChannelTest, AnInvalidJsonBodyFailsWithTheReadersText) {
  auto parsed = parse_request_channel_post(post(good_headers(), "{\"name\":"), kKey);
  ASSERT_FALSE(parsed);
  // Only this part of the message is matched, since the rest is the JSON library's own wording.
  EXPECT_NE(parsed.error().find("parse error"), std::string::npos) << parsed.error();
}

TEST_F(RequestChannelTest, ReadsIdsAndPayloadsByMediaType) {
  struct Case {
    const char* label;
    std::vector<HttpHeader> headers;
    std::string body;
    std::uint32_t callback;
    InvokePayload payload;
  };
  // An empty JSON body stands for an empty object, not null; null has to be sent as such. A
  // content type that is missing or is not plain text does not fail: the body is then passed on as
  // raw bytes, even when it would parse as JSON, as "{}" does in the "no content type" case.
  const Case cases[] = {
      {"plain", good_headers(), "{\"name\":\"Ada\"}", 12, json{{"name", "Ada"}}},
      {"leading plus", with(kCallbackHeader, "+12"), "[1]", 12, json::array({1})},
      {"largest id", with(kCallbackHeader, "4294967295"), "1", 4294967295u, json(1)},
      {"zero", with(kCallbackHeader, "0"), "null", 0, json()},
      {"empty JSON body", good_headers(), "", 12, json::object()},
      {"parameters and case", with("Content-Type", " Application/JSON ; charset=\"utf-8\""),
       "\"x\"", 12, json("x")},
      {"no content type", with("Content-Type", std::nullopt), "{}", 12, bytes_of("{}")},
      {"content type not text", with("Content-Type", "application/json\xC3\xA9"), "ab", 12,
       bytes_of("ab")},
      {"octet stream", with("Content-Type", "application/octet-stream"), "\x01\x02", 12,
       bytes_of("\x01\x02")},
      {"empty octet stream", with("Content-Type", "application/octet-stream"), "", 12,
       std::vector<std::uint8_t>{}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    auto parsed = parse_request_channel_post(post(c.headers, c.body), kKey);
    ASSERT_TRUE(parsed) << parsed.error();
    EXPECT_EQ(parsed->callback, c.callback);
    EXPECT_EQ(parsed->error, 34u);
    EXPECT_EQ(parsed->payload, c.payload);
    EXPECT_EQ(parsed->invoke_key, kKey);
    // The parsed origin is a normalised URL, so it gains a trailing slash that the header does not
    // have.
    EXPECT_EQ(parsed->origin.href(), "https://app.orvanta.io/");
    // The headers are handed on complete and in the order they arrived, including the ones already
    // read into fields.
    EXPECT_EQ(parsed->headers, c.headers);
  }
}

// The last origin read is kept for the next request; each request must still get its own.
TEST_F(RequestChannelTest, EachRequestCarriesItsOwnOrigin) {
  // The order is the point: the same origin twice in a row, a failure between two good ones, an
  // origin that differs from the first only by its port, and a return to the first. A null href
  // marks an origin that must be refused, so neither the failed text nor an older origin may leak
  // into a later request.
  const std::pair<const char*, const char*> sequence[] = {
      {"https://app.orvanta.io", "https://app.orvanta.io/"},
      {"http://orvanta.localhost", "http://orvanta.localhost/"},
      {"http://orvanta.localhost", "http://orvanta.localhost/"},
      {"not a url", nullptr},
      {"https://app.orvanta.io:8443", "https://app.orvanta.io:8443/"},
      {"https://app.orvanta.io", "https://app.orvanta.io/"},
  };
  for (const auto& [origin, href] : sequence) {
    SCOPED_TRACE(origin);
    auto parsed = parse_request_channel_post(post(with("Origin", origin)), kKey);
    if (!href) {
      ASSERT_FALSE(parsed);
      EXPECT_EQ(parsed.error(), "Origin header is not a valid URL");
      continue;
    }
    ASSERT_TRUE(parsed) << parsed.error();
    EXPECT_EQ(parsed->origin.href(), href);
  }
}

TEST_F(RequestChannelTest, DecodesTheCommandFromThePath) {
  // Escapes are decoded in either case, so %3A and %3a both give a colon, and the query and
  // fragment are cut off. The byte FF is not valid UTF-8 and becomes the replacement character
  // U+FFFD, while an incomplete escape such as "50%" stays as written. Only the first slash is
  // removed, and a missing path gives an empty command. One expected string is split in two so
  // that the b is not read as another hex digit of the escape before it.
  const std::pair<const char*, const char*> cases[] = {
      {"http://ipc.localhost/greet", "greet"},
      {"https://ipc.localhost/plugin%3Aopener%7Copen_url", "plugin:opener|open_url"},
      {"http://ipc.localhost/plugin%3awindow%7ctitle?x=1#y", "plugin:window|title"},
      {"http://ipc.localhost/%E6%9D%8E", "\xE6\x9D\x8E"},
      {"http://ipc.localhost/a%FFb",
       "a\xEF\xBF\xBD"
       "b"},
      {"http://ipc.localhost/50%", "50%"},
      {"http://ipc.localhost/a/b", "a/b"},
      {"http://ipc.localhost/", ""},
      {"http://ipc.localhost", ""},
  };
  for (const auto& [url, command] : cases) {
    SCOPED_TRACE(url);
    auto parsed = parse_request_channel_post(post(good_headers(), "{}", url), kKey);
    ASSERT_TRUE(parsed) << parsed.error();
    EXPECT_EQ(parsed->command, command);
  }
}

TEST_F(RequestChannelTest, AnswersPreflightsAndRefusesOtherMethods) {
  // Browsers send a preflight without the values of the custom headers, so it must be answered
  // before the key, origin or ids are looked for. This one has no headers at all.
  auto options = serve(WebRequest{"OPTIONS", "http://ipc.localhost/greet", {}, {}});
  ASSERT_EQ(options.size(), 1u);
  EXPECT_EQ(options[0].status, 200);
  EXPECT_TRUE(options[0].body.empty());
  // Lets the page's later POST carry the key and id headers, which browsers hold back from a
  // cross-origin request unless the preflight allows them.
  EXPECT_EQ(header(options[0], "Access-Control-Allow-Headers"), "*");
  expect_cors(options[0]);

  // The headers are valid so that the method alone causes the refusal. Lower-case "post" is in the
  // list because methods are matched by exact case.
  for (const char* method : {"GET", "PUT", "post", "DELETE"}) {
    SCOPED_TRACE(method);
    auto refused = serve(WebRequest{method, "http://ipc.localhost/greet", good_headers(), {}});
    ASSERT_EQ(refused.size(), 1u);
    EXPECT_EQ(refused[0].status, 405);
    EXPECT_EQ(header(refused[0], "Content-Type"), "text/plain");
    EXPECT_EQ(body(refused[0]), "only POST and OPTIONS are allowed");
    expect_cors(refused[0]);
  }
  EXPECT_FALSE(dispatched);
}

TEST_F(RequestChannelTest, FailuresAreAnswered500AsText) {
  // The request itself is valid, so the 500 can only come from the missing web view.
  auto gone = serve(post(good_headers()), /*webview_exists=*/false);
  ASSERT_EQ(gone.size(), 1u);
  EXPECT_EQ(gone[0].status, 500);
  EXPECT_EQ(body(gone[0]), "failed to acquire webview reference");
  expect_cors(gone[0]);

  auto malformed = serve(post(with("Origin", std::nullopt)));
  ASSERT_EQ(malformed.size(), 1u);
  EXPECT_EQ(malformed[0].status, 500);
  EXPECT_EQ(header(malformed[0], "Content-Type"), "text/plain");
  EXPECT_EQ(body(malformed[0]), "missing Origin header");
  expect_cors(malformed[0]);
  EXPECT_FALSE(dispatched);
}

// The platform's word on the body comes before any parsing, even of headers that would fail.
TEST_F(RequestChannelTest, ABodyThatDidNotArriveWholeIsRefused) {
  struct Case {
    WebRequest::BodyState state;
    int status;
    const char* reason;
    const char* text;
  };
  const Case cases[] = {
      {WebRequest::BodyState::too_large, 413, "Payload Too Large", "request body too large"},
      {WebRequest::BodyState::unreadable, 500, "Internal Server Error",
       "request body could not be read"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // The second set of headers would normally give "missing Origin header". Getting the body's
    // error instead proves that the body state is checked first.
    for (const auto& headers : {good_headers(), with("Origin", std::nullopt)}) {
      WebRequest request = post(headers, "");
      request.body_state = c.state;
      auto refused = serve(request);
      ASSERT_EQ(refused.size(), 1u);
      EXPECT_EQ(refused[0].status, c.status);
      EXPECT_EQ(refused[0].reason, c.reason);
      EXPECT_EQ(header(refused[0], "Content-Type"), "text/plain");
      EXPECT_EQ(body(refused[0]), c.text);
      expect_cors(refused[0]);
    }
  }
  EXPECT_FALSE(dispatched);
}

// A frame without the key cannot make the program parse its body: the request goes on unparsed,
// for the dispatcher to drop. Header failures keep their place before the key is compared.
TEST_F(RequestChannelTest, ABodyIsParsedOnlyForTheRightKey) {
  struct Case {
    const char* label;
    std::vector<HttpHeader> headers;
    std::string body;
    const char* failure_with_the_key;  // a part of the 500 text; none: dispatched
  };
  const Case cases[] = {
      {"JSON that does not parse", good_headers(), "{\"name\":", "parse error"},
      {"type not implemented", with("Content-Type", "text/plain"), "hello",
       "content type text/plain is not implemented"},
      {"octet stream", with("Content-Type", "application/octet-stream"), "\x01", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    // Built by hand because `with` starts from the good headers and would lose the case's own
    // content type.
    auto wrong = c.headers;
    std::erase_if(wrong, [](const HttpHeader& h) { return h.name == kKeyHeader; });
    wrong.push_back({kKeyHeader, "WRONG-key-0123456789"});
    dispatched.reset();
    // No response and a stored command: for a wrong key the channel stays silent about the body's
    // faults and leaves the decision to the dispatcher.
    EXPECT_TRUE(serve(post(wrong, c.body)).empty());
    ASSERT_TRUE(dispatched);
    // The payload is null whatever the body held, even for the octet stream, which needs no
    // parsing.
    EXPECT_EQ(dispatched->payload, InvokePayload(json()));
    EXPECT_EQ(dispatched->invoke_key, "WRONG-key-0123456789");
    EXPECT_EQ(dispatched->command, "greet");

    // The same case with the matching key shows that the body was the only thing held back: the
    // first two now fail, and the octet stream arrives as its single byte.
    dispatched.reset();
    auto right = serve(post(c.headers, c.body));
    if (c.failure_with_the_key) {
      ASSERT_EQ(right.size(), 1u);
      EXPECT_EQ(right[0].status, 500);
      EXPECT_NE(body(right[0]).find(c.failure_with_the_key), std::string::npos) << body(right[0]);
      EXPECT_FALSE(dispatched);
    } else {
      EXPECT_TRUE(right.empty());
      ASSERT_TRUE(dispatched);
      EXPECT_EQ(dispatched->payload, InvokePayload(bytes_of("\x01")));
    }
  }

  // A wrong key and a missing origin together: the origin error is answered because the headers
  // are read to the end before the key is compared. A wrong key therefore does not hide header
  // failures.
  dispatched.reset();
  auto headers = with("Origin", std::nullopt);
  std::erase_if(headers, [](const HttpHeader& h) { return h.name == kKeyHeader; });
  headers.push_back({kKeyHeader, "WRONG-key-0123456789"});
  auto answered = serve(post(headers));
  ASSERT_EQ(answered.size(), 1u);
  EXPECT_EQ(body(answered[0]), "missing Origin header");
  EXPECT_FALSE(dispatched);
}

TEST_F(RequestChannelTest, TheAnswerComesBackOnceWithItsOutcome) {
  struct Case {
    const char* label;
    InvokeOutcome outcome;
    const char* content_type;
    const char* outcome_header;
    std::string body;
  };
  // The byte case gives its length of 2 because the first byte is zero, and a string built from
  // the literal alone would end there. A rejection's text is sent as JSON, so the expected body
  // includes the quotes.
  const Case cases[] = {
      {"resolved JSON", InvokeOutcome::resolved(json{{"a", 1}}), "application/json", "ok",
       "{\"a\":1}"},
      {"resolved bytes", InvokeOutcome::resolved_bytes({0x00, 0xff}), "application/octet-stream",
       "ok", std::string("\x00\xff", 2)},
      {"rejected", InvokeOutcome::rejected_text("Command greet2 not found"), "application/json",
       "error", "\"Command greet2 not found\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    std::vector<WebResponse> answers;
    WebRequest request = post(good_headers());
    request.document = testing::quiet_document();
    serve_request_channel(
        request, {"main", "main-view", true, nullptr, kKey},
        [&answers](WebResponse response) { answers.push_back(std::move(response)); },
        [&c, &request](CommandRequest command) {
          // The command must carry the very document the request came from, so that the sender can
          // still be identified once the request has been handed on.
          EXPECT_TRUE(command.sender.document == request.document);
          EXPECT_EQ(command.command, "greet");
          EXPECT_EQ(command.window_label, "main");
          EXPECT_EQ(command.webview_label, "main-view");
          EXPECT_TRUE(command.reply.answer(c.outcome));
          // The first answer uses up the reply, so a second one returns false, and the size check
          // below confirms that it sent nothing.
          EXPECT_FALSE(command.reply.reject_text("second answer"));
        });
    ASSERT_EQ(answers.size(), 1u);
    // A rejected command is still a successful exchange: the status stays 200 and only the outcome
    // header tells "ok" from "error". The 500 status is left for requests that failed before
    // dispatch.
    EXPECT_EQ(answers[0].status, 200);
    EXPECT_EQ(header(answers[0], "Content-Type"), c.content_type);
    EXPECT_EQ(header(answers[0], bridge_names::kOutcomeHeader), c.outcome_header);
    EXPECT_EQ(body(answers[0]), c.body);
    expect_cors(answers[0]);
  }
}

// An answer's text or bytes become the response body as they are: a large answer is not copied.
TEST(RequestChannelAnswer, TheOutcomesBufferBecomesTheBody) {
  // At 1 << 20 = 1048576 characters the text is far too long for a string's inline storage, so it
  // has a heap buffer whose address can be followed into the response.
  InvokeOutcome text = InvokeOutcome::resolved_text(std::string(1 << 20, 'x'));
  // The copy and the pointer are both taken before the move, because the outcome's own text can no
  // longer be relied on afterwards.
  const std::string written = text.json_text;
  const char* text_buffer = text.json_text.data();
  const WebResponse from_text = outcome_response(std::move(text));
  // Comparing as void pointers bridges the different character types and keeps the test library
  // from printing the buffer as a C string.
  EXPECT_EQ(static_cast<const void*>(from_text.body.data()), static_cast<const void*>(text_buffer));
  EXPECT_EQ(std::string(from_text.body.begin(), from_text.body.end()), written);

  InvokeOutcome bytes = InvokeOutcome::resolved_bytes(std::vector<std::uint8_t>(1 << 20, 7));
  const std::uint8_t* bytes_buffer = bytes.bytes.data();
  const WebResponse from_bytes = outcome_response(std::move(bytes));
  // Equal addresses mean the vector was moved into the body; equal contents alone would also pass
  // for a copy.
  EXPECT_EQ(from_bytes.body.data(), bytes_buffer);
  EXPECT_EQ(from_bytes.body, std::vector<std::uint8_t>(1 << 20, 7));
}

}  // namespace
}  // namespace orvanta
