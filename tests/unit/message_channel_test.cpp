/*
 * Follows a page's message from its raw text to the answer that travels back. Parsing turns the
 * text and the sending document into a command request, and receiving either dispatches that
 * request or reports the failure in the page's console. The answer then goes straight to a
 * numbered callback or waits in a data queue until a script fetches it, depending on its shape and
 * the request's options. Most tests start from one complete message and change a single part of
 * it. The last test covers how large values are written into scripts.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "bridge/transports/bridge_limits.h"
#include "bridge/bridge_names.h"
#include "bridge/transports/callback_script.h"
#include "bridge/transports/message_channel.h"
#include "bridge/permissions/origin_classification.h"
#include "invoke_test_support.h"

namespace orvanta {
namespace {

using nlohmann::json;

// Expected scripts are this prefix followed by a callback id, a comma and the value, so they
// follow the object's name if that constant changes.
const std::string kRunCallback =
    std::string("window.") + bridge_names::kInternalsObject + ".runCallback(";

// A complete message for tests to alter; each call returns a fresh value. Callback 7 takes a
// success and 8 a failure. The blocked flag is set, so even an object would be answered directly
// instead of through the queue, and a test that wants the queue has to erase the flag.
json good_message() {
  return {{"cmd", "plugin:window|title"},
          {"callback", 7},
          {"error", 8},
          {"payload", {{"label", "main"}}},
          {"options", {{"headers", {{"X-One", "1"}}}, {"customProtocolIpcBlocked", true}}},
          {bridge_names::kInvokeKeyField, "0123456789abcdefghij"}};
}

// A local page in the web view main-view of the window main.
Document source() {
  return Document::open({"http://orvanta.localhost", "http://orvanta.localhost/index.html", true,
                         "main", "main-view"},
                        [](std::string) {});
}

std::shared_ptr<ChannelDataQueue> new_queue(std::size_t max_bytes = kMaxChannelQueueBytes) {
  return std::make_shared<ChannelDataQueue>(testing::sequence_random(), max_bytes);
}

TEST(MessageChannel, ParsesAMessage) {
  json message = good_message();
  // A field the parser does not know must not make the message fail.
  message["unknown"] = {1, 2};
  auto parsed = parse_message(message.dump(), source());
  ASSERT_TRUE(parsed) << parsed.error();
  const CommandRequest& request = parsed->request;
  EXPECT_EQ(request.command, "plugin:window|title");
  EXPECT_EQ(request.callback, 7u);
  EXPECT_EQ(request.error, 8u);
  EXPECT_EQ(request.payload, InvokePayload(json{{"label", "main"}}));
  EXPECT_EQ(request.headers, (std::vector<HttpHeader>{{"X-One", "1"}}));
  EXPECT_EQ(request.invoke_key, "0123456789abcdefghij");
  // The document's URL ends in index.html but the origin has the bare path, as it is built from
  // the reported origin.
  EXPECT_EQ(request.origin.href(), "http://orvanta.localhost/");
  EXPECT_EQ(request.window_label, "main");
  EXPECT_EQ(request.webview_label, "main-view");
  EXPECT_TRUE(parsed->custom_protocol_ipc_blocked);
}

// The origin is the engine's word for the document, whatever its URL says.
TEST(MessageChannel, TheOriginIsTheDocumentsAsTheEngineReportsIt) {
  struct Case {
    const char* label;
    const char* origin;
    const char* url;
    const char* href;  // the request's origin
    bool local;
  };
  // The third and fourth rows carry URLs of the local site, yet they are not local: an origin of
  // null or an empty one leaves the request without an origin, and the URL is not used to fill it
  // in.
  const Case cases[] = {
      {"remote page", "https://app.example.com", "https://app.example.com/a/b?c",
       "https://app.example.com/", false},
      {"local page", "http://orvanta.localhost", "http://orvanta.localhost/index.html",
       "http://orvanta.localhost/", true},
      {"sandboxed frame of the local site", "null", "http://orvanta.localhost/index.html", "",
       false},
      {"origin not reported", "", "http://orvanta.localhost/", "", false},
      {"data document", "null", "data:text/html,<p>", "", false},
  };
  const OriginRules rules = make_origin_rules("../dist");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    const Document document =
        Document::open({c.origin, c.url, false, "main", "main"}, [](std::string) {});
    auto parsed = parse_message(good_message().dump(), document);
    ASSERT_TRUE(parsed) << parsed.error();
    const Url& origin = parsed->request.origin;
    // An absent origin is recognised by its empty scheme and compared as empty text, without
    // asking for its href.
    EXPECT_EQ(origin.scheme.empty() ? "" : origin.href(), c.href);
    // As for a page the program served: the origin alone decides.
    EXPECT_EQ(classify_origin(origin, rules, true).is_local(), c.local);
  }
}

TEST(MessageChannel, OptionsAreOptional) {
  // The null value is a marker for leaving the field out altogether, while the other two are sent
  // as they are. Null headers count as no headers, not as a wrong type.
  for (const json& options : {json(), json::object(), json{{"headers", nullptr}}}) {
    SCOPED_TRACE(options.dump());
    json message = good_message();
    if (options.is_null()) {
      message.erase("options");
    } else {
      message["options"] = options;
    }
    auto parsed = parse_message(message.dump(), source());
    ASSERT_TRUE(parsed) << parsed.error();
    EXPECT_TRUE(parsed->request.headers.empty());
    EXPECT_FALSE(parsed->custom_protocol_ipc_blocked);
  }
}

TEST(MessageChannel, RefusesMalformedMessages) {
  struct Case {
    const char* label;
    std::string text;
    // Just the beginning is compared, as the JSON library's own messages go on with details of the
    // position.
    std::string error_start;
  };
  // This helper and the next work on a fresh copy, so a row built with them has one fault and its
  // error can come from nothing else.
  const auto without = [](const char* key) {
    json m = good_message();
    m.erase(key);
    return m.dump();
  };
  const auto replacing = [](const char* key, json value) {
    json m = good_message();
    m[key] = std::move(value);
    return m.dump();
  };
  // Numbers fail in two ways. An integer outside the range is an invalid value: -1 is below it,
  // and 4294967296 is one more than the largest 32-bit unsigned number, 4294967295. A float such
  // as 1.5 is an invalid type, as is text holding digits. The byte 0xFF cannot occur in UTF-8, so
  // the JSON parser refuses that row before any field is looked at.
  const Case cases[] = {
      {"not JSON", "{\"cmd\":", "[json.exception.parse_error"},
      {"not UTF-8", "{\"cmd\":\"\xff\"}", "[json.exception.parse_error"},
      {"an array", "[1]", "invalid type: sequence, expected a message object"},
      {"missing cmd", without("cmd"), "missing field `cmd`"},
      {"cmd a number", replacing("cmd", 5), "invalid type: integer `5`, expected a string"},
      {"missing callback", without("callback"), "missing field `callback`"},
      {"negative callback", replacing("callback", -1), "invalid value: integer `-1`, expected u32"},
      {"callback 2^32", replacing("callback", 4294967296u),
       "invalid value: integer `4294967296`, expected u32"},
      {"callback a float", replacing("callback", 1.5),
       "invalid type: floating point `1.5`, expected u32"},
      {"callback a string", replacing("callback", "7"), "invalid type: string \"7\", expected u32"},
      {"error id missing", without("error"), "missing field `error`"},
      {"missing key", without(bridge_names::kInvokeKeyField),
       std::string("missing field `") + bridge_names::kInvokeKeyField + "`"},
      {"key not text", replacing(bridge_names::kInvokeKeyField, json::array()),
       "invalid type: sequence, expected a string"},
      {"options a list", replacing("options", json::array()),
       "invalid type: sequence, expected a map"},
      {"header value a number", replacing("options", {{"headers", {{"X", 1}}}}),
       "invalid type: integer `1`, expected a string"},
      {"blocked flag a string", replacing("options", {{"customProtocolIpcBlocked", "yes"}}),
       "invalid type: string \"yes\", expected a boolean"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    auto parsed = parse_message(c.text, source());
    ASSERT_FALSE(parsed);
    EXPECT_TRUE(parsed.error().starts_with(c.error_start)) << parsed.error();
  }
}

TEST(MessageChannel, FailureScriptsCarryTheTextAsAJsonString) {
  EXPECT_EQ(message_failure_script("missing field `cmd`"),
            "console.error(\"missing field `cmd`\")");
  // The quote is escaped, so the text cannot close the string literal and run as code, and the
  // line break becomes an escape because a raw one would end the literal in a syntax error.
  EXPECT_EQ(message_failure_script("\");alert(1);//\n"), "console.error(\"\\\");alert(1);//\\n\")");
  // A byte that is not UTF-8 becomes the replacement character U+FFFD, whose encoding is EF BF BD,
  // so a script can still be written for it.
  EXPECT_EQ(message_failure_script("\xff"), "console.error(\"\xEF\xBF\xBD\")");
}

TEST(MessageChannel, AReceivedMessageIsDispatchedOrAnsweredWithAConsoleError) {
  auto queue = new_queue();
  std::vector<std::string> scripts;
  // Empty until dispatch is called, so it shows whether a message got through as well as what was
  // in it.
  std::optional<CommandRequest> dispatched;
  const Document evaluate = testing::collecting_document(scripts);
  const auto dispatch = [&dispatched](CommandRequest request) { dispatched = std::move(request); };

  // Text that does not parse yields no callback id to reject, which is why the failure goes to the
  // console.
  receive_message("nonsense", SendingDocument{evaluate, queue}, dispatch);
  EXPECT_FALSE(dispatched);
  ASSERT_EQ(scripts.size(), 1u);
  EXPECT_TRUE(scripts[0].starts_with("console.error(\"[json.exception.parse_error")) << scripts[0];

  scripts.clear();
  receive_message(good_message().dump(), SendingDocument{evaluate, queue}, dispatch);
  ASSERT_TRUE(dispatched);
  EXPECT_TRUE(dispatched->sender.document == evaluate);
  EXPECT_TRUE(scripts.empty());
  // The rejection uses the message's error id, 8. A reply is good for one answer: the later
  // resolve adds no second script.
  dispatched->reply.reject_text("Command plugin:window|title not allowed by ACL");
  dispatched->reply.resolve("late");
  EXPECT_EQ(scripts, std::vector<std::string>{
                         kRunCallback + "8, \"Command plugin:window|title not allowed by ACL\")"});

  // A document that is gone has nobody to answer, and nothing acts on its behalf.
  scripts.clear();
  // Without this reset the earlier request would still be there, and the check that nothing is
  // dispatched could not hold.
  dispatched.reset();
  evaluate.close();
  receive_message(good_message().dump(), SendingDocument{evaluate, queue}, dispatch);
  receive_message("nonsense", SendingDocument{evaluate, queue}, dispatch);
  EXPECT_FALSE(dispatched);
  EXPECT_TRUE(scripts.empty());
}

// Where the engine replies to the message itself, the answer goes there in parts and no script is
// evaluated for it; a message that does not parse still gets its console error in the document.
TEST(MessageChannel, AnAnswerGoesByTheEnginesReplyWhereItHasOne) {
  auto queue = new_queue();
  std::vector<std::string> scripts;
  std::optional<CommandRequest> dispatched;
  std::vector<MessageAnswer> replies;
  const Document page = testing::collecting_document(scripts);
  const auto dispatch = [&dispatched](CommandRequest request) { dispatched = std::move(request); };
  const MessageReply reply = [&replies](MessageAnswer answer) { replies.push_back(std::move(answer)); };

  // The engine's reply stays unused for a message that does not parse, even though one was
  // supplied.
  receive_message("nonsense", SendingDocument{page, queue}, dispatch, reply);
  EXPECT_FALSE(dispatched);
  EXPECT_TRUE(replies.empty());
  ASSERT_EQ(scripts.size(), 1u);
  EXPECT_TRUE(scripts[0].starts_with("console.error(")) << scripts[0];

  scripts.clear();
  receive_message(good_message().dump(), SendingDocument{page, queue}, dispatch, reply);
  ASSERT_TRUE(dispatched);
  // The text part is JSON, so the string arrives with its quotes, paired with the success callback
  // 7. The rejection after it is dropped, leaving one reply.
  dispatched->reply.resolve("hi");
  dispatched->reply.reject_text("late");
  EXPECT_TRUE(scripts.empty());
  ASSERT_EQ(replies.size(), 1u);
  EXPECT_EQ(replies[0].kind, MessageAnswer::Kind::Callback);
  EXPECT_EQ(replies[0].callback, 7u);
  EXPECT_EQ(replies[0].text, "\"hi\"");

  // An answer through the queue is the script that fetches it.
  replies.clear();
  json unblocked = good_message();
  // With the flag gone an object may go through the queue; left in place, the same answer would
  // arrive as a plain callback.
  unblocked["options"].erase("customProtocolIpcBlocked");
  receive_message(unblocked.dump(), SendingDocument{page, queue}, dispatch, reply);
  dispatched->reply.resolve(json{{"a", 1}});
  ASSERT_EQ(replies.size(), 1u);
  // The data is not in the reply itself: the page has to run this script, which fetches the data
  // and hands it to callback 7 as response.
  EXPECT_EQ(replies[0].kind, MessageAnswer::Kind::Script);
  EXPECT_NE(replies[0].text.find(kRunCallback + "7, response)"), std::string::npos) << replies[0].text;
  EXPECT_TRUE(scripts.empty());
}

// The bound holds before the parser sees the text: one byte over it is refused with a console
// error, a message padded to exactly the bound is dispatched.
TEST(MessageChannel, ATextOverTheBoundIsNotParsed) {
  std::vector<std::string> scripts;
  std::optional<CommandRequest> dispatched;
  const Document page = testing::collecting_document(scripts);
  const auto dispatch = [&dispatched](CommandRequest request) { dispatched = std::move(request); };

  std::string text = good_message().dump();
  // Trailing spaces are legal JSON whitespace, so the padded text still parses and size is the one
  // thing that varies. The message has to be shorter than the bound to begin with, or resize would
  // cut it.
  text.resize(kMaxMessageTextBytes, ' ');
  receive_message(text, SendingDocument{page, new_queue()}, dispatch);
  EXPECT_TRUE(dispatched);
  EXPECT_TRUE(scripts.empty());

  dispatched.reset();
  // The text is still valid JSON, so the refusal can come from its length alone, and the error
  // names both that length and the limit.
  text.push_back(' ');
  receive_message(text, SendingDocument{page, new_queue()}, dispatch);
  EXPECT_FALSE(dispatched);
  EXPECT_EQ(scripts,
            std::vector<std::string>{
                "console.error(\"message too large: " + std::to_string(kMaxMessageTextBytes + 1) +
                " bytes, the limit is " + std::to_string(kMaxMessageTextBytes) + "\")"});
}

// How each kind of answer travels back, by the request's route.
TEST(MessageChannel, AnswersTakeTheRouteTheirShapeAndTheRequestAllow) {
  struct Case {
    const char* label;
    InvokeOutcome outcome;
    bool blocked;
    bool fetch;
    std::string script;  // empty: goes through the queue
  };
  // Rejections, strings, numbers and null go straight to a callback. Objects, arrays and bytes go
  // through the queue unless the request is blocked or is itself a channel fetch. Bytes sent
  // directly are written as a JSON array of numbers, so 1 and 255 give [1,255] and no bytes give
  // [].
  const Case cases[] = {
      {"rejection", InvokeOutcome::rejected_text("no"), false, false, kRunCallback + "2, \"no\")"},
      {"string", InvokeOutcome::resolved("hi"), false, false, kRunCallback + "1, \"hi\")"},
      {"number", InvokeOutcome::resolved(3), false, false, kRunCallback + "1, 3)"},
      {"null", InvokeOutcome::resolved(nullptr), false, false, kRunCallback + "1, null)"},
      {"object", InvokeOutcome::resolved(json{{"a", 1}}), false, false, ""},
      {"array", InvokeOutcome::resolved(json::array({1})), false, false, ""},
      {"object, blocked", InvokeOutcome::resolved(json{{"a", 1}}), true, false,
       kRunCallback + "1, {\"a\":1})"},
      {"array, channel fetch", InvokeOutcome::resolved(json::array({1})), false, true,
       kRunCallback + "1, [1])"},
      {"bytes", InvokeOutcome::resolved_bytes({1, 2}), false, false, ""},
      {"bytes, blocked", InvokeOutcome::resolved_bytes({1, 255}), true, false,
       kRunCallback + "1, [1,255])"},
      {"bytes, channel fetch", InvokeOutcome::resolved_bytes({}), false, true,
       kRunCallback + "1, [])"},
  };
  const Document page = testing::quiet_document();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    // A new queue for each row, so its size counts that row's answer alone.
    ChannelDataQueue queue(testing::sequence_random());
    // Success goes to callback 1 and failure to 2, so the number in a script tells which one was
    // chosen.
    const MessageAnswerRoute route{1, 2, c.blocked, c.fetch};
    const std::string script = message_answer_script(c.outcome, route, page, &queue);
    // Without a queue every answer goes straight to its callback.
    const std::string unqueued = message_answer_script(c.outcome, route, page, nullptr);
    // The parts an engine's reply carries are the script's own.
    const MessageAnswer parts = message_answer(c.outcome, route, page, nullptr);
    ASSERT_EQ(parts.kind, MessageAnswer::Kind::Callback);
    EXPECT_EQ(run_callback_script(parts.callback, parts.text), unqueued);
    if (!c.script.empty()) {
      EXPECT_EQ(script, c.script);
      EXPECT_EQ(unqueued, c.script);
      // A direct answer must leave nothing behind in the queue, where no script would come to
      // fetch it.
      EXPECT_EQ(queue.size(), 0u);
      continue;
    }
    // The value waits in the queue, so the script carries the fetch command and passes on what it
    // brings back as response. The queue size is checked first: one entry shows that the data was
    // really stored.
    ASSERT_EQ(queue.size(), 1u);
    EXPECT_NE(script.find(bridge_names::kChannelFetchCommand), std::string::npos) << script;
    EXPECT_NE(script.find(kRunCallback + "1, response)"), std::string::npos) << script;
    EXPECT_TRUE(unqueued.starts_with(kRunCallback + "1, ")) << unqueued;
  }
}

// An answer the queue cannot hold rejects the request with the queue's text; nothing is lost
// without a word.
TEST(MessageChannel, AnAnswerTheQueueCannotHoldRejectsTheRequest) {
  const Document page = testing::quiet_document();
  // The object is 7 bytes as JSON, which would fit in 10 by itself. The queue also counts a fixed
  // overhead for an entry, and the sum passes the limit.
  ChannelDataQueue queue(testing::sequence_random(), 10);
  const MessageAnswerRoute route{1, 2, false, false};
  EXPECT_EQ(message_answer_script(InvokeOutcome::resolved(json{{"a", 1}}), route, page, &queue),
            kRunCallback + "2, \"channel data queue is full: " +
                std::to_string(7 + ChannelDataQueue::kEntryOverheadBytes) +
                " more bytes would pass its limit of 10 bytes\")");
  // The refused entry is not kept, not even in part.
  EXPECT_EQ(queue.size(), 0u);

  // This queue has its default limit, so one byte fits easily and the closed page is the sole
  // reason for the refusal.
  ChannelDataQueue roomy(testing::sequence_random());
  page.close();
  EXPECT_EQ(message_answer_script(InvokeOutcome::resolved_bytes({1}), route, page, &roomy),
            kRunCallback + "2, \"the page the data was meant for is gone\")");
}

TEST(CallbackScript, LargeObjectsAndArraysGoThroughJsonParse) {
  // Makes a JSON array of one string, exactly as long as asked. Brackets and quotes take 4
  // characters, so a size of 10 gives 6 letters; sizes below 4 would wrap around.
  const auto array_of_size = [](std::size_t size) {
    std::string text = "[\"";  // [" ... "]
    text.append(size - 4, 'a');
    text += "\"]";
    return text;
  };
  // The threshold itself still counts as small: a text of exactly that length stays a literal, and
  // one character more is wrapped.
  const std::string at_limit = array_of_size(kJsonParseThreshold);
  const std::string over_limit = array_of_size(kJsonParseThreshold + 1);
  EXPECT_EQ(script_json_value(at_limit), at_limit);
  EXPECT_EQ(script_json_value(over_limit), "JSON.parse('" + over_limit + "')");

  // Strings stay literal whatever their size; so does anything when the form would be too long.
  const std::string long_string = "\"" + std::string(kJsonParseThreshold + 10, 'b') + "\"";
  EXPECT_EQ(script_json_value(long_string), long_string);
  // The wrapping adds 14 characters: JSON.parse( is 11, the two single quotes 2 and the closing
  // bracket 1. The second argument is a bound the wrapped form must stay below, so size plus 14 is
  // too small and size plus 15 is the first that allows it.
  EXPECT_EQ(script_json_value(over_limit, over_limit.size() + 14), over_limit);
  EXPECT_EQ(script_json_value(over_limit, over_limit.size() + 15),
            "JSON.parse('" + over_limit + "')");

  // Backslashes and single quotes are escaped, so the literal reads back as the same text.
  json value = json::array({std::string(kJsonParseThreshold, 'c'), "it's \\ \"q\" \n"});
  const std::string text = value.dump();
  std::string escaped;
  // Works on the dumped text, where the line break and the double quotes already carry a
  // backslash. Those backslashes are doubled too, or the script engine would consume them and
  // JSON.parse would see different text.
  for (char c : text) {
    if (c == '\\' || c == '\'') escaped += '\\';
    escaped += c;
  }
  EXPECT_EQ(run_callback_script(9, text), kRunCallback + "9, JSON.parse('" + escaped + "'))");
}

}  // namespace
}  // namespace orvanta
