/*
 * Checks how native code streams messages to a page and answers its requests. A channel turns a
 * small message into a script that calls the page's callback directly; a large one waits in a data
 * queue, and the script makes the page fetch it by id. The channel tests collect those scripts
 * from a document and compare their text, while the queue tests go through the fetch handler and
 * check ownership, size limits, ids and threads. The last tests cover the reply to a request,
 * which is delivered once however many threads answer.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "bridge/bridge_names.h"
#include "bridge/transports/channel.h"
#include "bridge/transports/channel_data_queue.h"
#include "bridge/transports/message_channel.h"
#include "bridge/transports/request_channel.h"
#include "invoke_test_support.h"

namespace orvanta {
namespace {

using nlohmann::json;
using testing::OutcomeRecorder;
using testing::quiet_document;

// Common start of the scripts that deliver a message; the callback's id follows the open
// parenthesis.
const std::string kRunCallback =
    std::string("window.") + bridge_names::kInternalsObject + ".runCallback(";
// The same key goes into the message field, the request header and the expected context, so both
// transports accept the requests built below.
constexpr const char* kKey = "0123456789abcdefghij";

// Tests that need a full queue pass a small limit; the others get the limit from the queue's
// header.
std::shared_ptr<ChannelDataQueue> new_queue(std::size_t max_bytes = kMaxChannelQueueBytes) {
  return std::make_shared<ChannelDataQueue>(testing::sequence_random(), max_bytes);
}

// A JSON string whose text is exactly `size` bytes.
json string_of_text_size(std::size_t size) {
  // The two quotation marks count towards the text, so 8,192 bytes means 8,190 letters. The letter
  // x needs no escaping, which keeps the length exact. A size below 2 would wrap around.
  return json(std::string(size - 2, 'x'));
}

// One channel with id 5 whose scripts are collected.
class ChannelTest : public ::testing::Test {
 protected:
  // Reads the queue member at the time of the call, so a test that swaps the queue must do so
  // before it opens the channel.
  Channel open() { return Channel(5, document, queue); }

  std::vector<std::string> scripts;
  // Built from the list of scripts, which therefore has to be declared above it.
  Document document = testing::collecting_document(scripts);
  std::shared_ptr<ChannelDataQueue> queue = new_queue();
};

// Tests both limits from each side: a value one byte below its limit goes inline, and a value
// exactly at the limit is already queued. JSON and bytes have separate limits.
TEST_F(ChannelTest, SmallValuesArePushedAndLargeOnesQueued) {
  struct Case {
    const char* label;
    std::size_t size;
    bool bytes;
    bool queued;
  };
  const Case cases[] = {
      {"JSON 8,191 bytes", kChannelInlineJsonLimit - 1, false, false},
      {"JSON 8,192 bytes", kChannelInlineJsonLimit, false, true},
      {"bytes 1,023", kChannelInlineBytesLimit - 1, true, false},
      {"bytes 1,024", kChannelInlineBytesLimit, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    // The fixture lives through the whole loop, so the scripts of the case before must go or the
    // count of two would be wrong.
    scripts.clear();
    {
      // The inner scope destroys the channel before the checks; its end marker is sent at that
      // point and is counted below.
      Channel channel = open();
      if (c.bytes) {
        ASSERT_TRUE(channel.send_bytes(std::vector<std::uint8_t>(c.size, 7)));
      } else {
        ASSERT_TRUE(channel.send(string_of_text_size(c.size)));
      }
    }
    ASSERT_EQ(scripts.size(), 2u);  // the message and the end marker
    EXPECT_EQ(queue->size(), c.queued ? 1u : 0u);
    if (c.queued) {
      // Only the start is compared up to the header's opening quote, because the id that follows
      // is drawn by the queue.
      EXPECT_TRUE(scripts[0].starts_with(std::string("window.") + bridge_names::kInternalsObject +
                                         ".invoke(\"" + bridge_names::kChannelFetchCommand +
                                         "\", null, { headers: { \"" +
                                         bridge_names::kChannelDataHeader + "\": \""))
          << scripts[0].substr(0, 200);
      // The index is fixed when the message is sent, not when the fetch returns, so a slow fetch
      // does not lose its place in the stream.
      EXPECT_NE(scripts[0].find(kRunCallback + "5, { message: response, index: 0 })"),
                std::string::npos);
    } else if (c.bytes) {
      // Bytes are written as decimal numbers in a typed array, and its buffer is what the callback
      // receives.
      EXPECT_TRUE(scripts[0].starts_with(kRunCallback + "5, { message: new Uint8Array([7,7,"));
      EXPECT_TRUE(scripts[0].ends_with("]).buffer, index: 0 })"));
    } else {
      EXPECT_TRUE(scripts[0].starts_with(kRunCallback + "5, { message: \"xxx"));
      EXPECT_TRUE(scripts[0].ends_with("\", index: 0 })"));
    }
    // Nothing fetched the queued value, so it would still be counted in the next case.
    queue = new_queue();
  }
}

TEST_F(ChannelTest, MessagesCountUpAndTheLastCopyEndsTheStream) {
  {
    // Copies share one counter: the original sends index 0, the copy sends index 1, and the
    // original then reports 2 as the next. Destroying the first of the two sends nothing; the end
    // marker comes when the second goes, and it takes index 2 itself.
    Channel channel = open();
    // The text is run as a script and not placed in HTML, so the closing tag and the apostrophe
    // are expected to come through unescaped.
    ASSERT_TRUE(channel.send(json{{"a", "</script>'"}}));
    Channel copy = channel;
    ASSERT_TRUE(copy.send_bytes(std::vector<std::uint8_t>{1}));
    EXPECT_EQ(channel.next_index(), 2u);
  }
  EXPECT_EQ(scripts, (std::vector<std::string>{
                         kRunCallback + "5, { message: {\"a\":\"</script>'\"}, index: 0 })",
                         kRunCallback + "5, { message: new Uint8Array([1]).buffer, index: 1 })",
                         kRunCallback + "5, { end: true, index: 2 })"}));
}

TEST_F(ChannelTest, AValueTheWriterCannotWriteIsNotSent) {
  Channel channel = open();
  // The byte 0xff cannot occur in UTF-8, so the value has no JSON text. The channel is still open
  // during the checks, so the end marker cannot appear among the scripts yet.
  EXPECT_FALSE(channel.send(json("\xff")));
  EXPECT_EQ(channel.next_index(), 0u);
  EXPECT_TRUE(scripts.empty());
}

// A message the queue cannot take is the sender's error; the page never waits for its index.
TEST_F(ChannelTest, AMessageTheQueueCannotTakeFailsTheSendAndUsesNoIndex) {
  const json large = string_of_text_size(kChannelInlineJsonLimit);
  // The limit is the cost of exactly one such message, as the queue itself would charge it. The
  // first send fills the queue to the last byte and the next one cannot fit.
  const std::size_t cost = ChannelDataQueue::entry_cost(InvokeOutcome::resolved(large));
  queue = new_queue(cost);
  {
    Channel channel = open();
    ASSERT_TRUE(channel.send(large));
    const auto full = channel.send(large);
    ASSERT_FALSE(full);
    EXPECT_EQ(full.error(), "channel data queue is full: " + std::to_string(cost) +
                                " more bytes would pass its limit of " + std::to_string(cost) +
                                " bytes");
    // The shortest byte message that takes the queue's route; one byte less would go inline and
    // succeed.
    const auto full_bytes = channel.send_bytes(std::vector<std::uint8_t>(kChannelInlineBytesLimit));
    ASSERT_FALSE(full_bytes);
    EXPECT_EQ(full_bytes.error(),
              "channel data queue is full: " +
                  std::to_string(kChannelInlineBytesLimit + ChannelDataQueue::kEntryOverheadBytes) +
                  " more bytes would pass its limit of " + std::to_string(cost) + " bytes");
    // The two refused sends left the counter alone: index 0 was used by the accepted message, so
    // the next is 1.
    EXPECT_EQ(channel.next_index(), 1u);
    // A small value does not need the queue, so a full queue does not stop the stream.
    ASSERT_TRUE(channel.send(1));
  }
  // The script that fetches the first message, the inline message and the end marker; the refused
  // sends left no script behind.
  ASSERT_EQ(scripts.size(), 3u);
  EXPECT_EQ(scripts[1], kRunCallback + "5, { message: 1, index: 1 })");
  EXPECT_EQ(scripts[2], kRunCallback + "5, { end: true, index: 2 })");
  EXPECT_EQ(queue->size(), 1u);

  // A channel of a document that is gone queues nothing for it.
  document.close();
  // The value is large on purpose, so that the send has to go to the queue and gets its refusal
  // from there.
  const auto gone = open().send(large);
  ASSERT_FALSE(gone);
  EXPECT_EQ(gone.error(), "the page the data was meant for is gone");
}

TEST_F(ChannelTest, ChannelArgumentsNameTheCallback) {
  // The id must fit in 32 bits: 4294967295 is accepted and one more is refused. A plus sign is
  // allowed, but the prefix must match in case and start the string, and nothing may follow the
  // digits. A bare number is not a channel argument.
  const std::pair<json, std::optional<std::uint32_t>> cases[] = {
      {json("__CHANNEL__:5"), 5},
      {json("__CHANNEL__:+5"), 5},
      {json("__CHANNEL__:4294967295"), 4294967295u},
      {json("__CHANNEL__:4294967296"), std::nullopt},
      {json("__CHANNEL__:"), std::nullopt},
      {json("__CHANNEL__:5x"), std::nullopt},
      {json("__channel__:5"), std::nullopt},
      {json(" __CHANNEL__:5"), std::nullopt},
      {json(5), std::nullopt},
      {json(), std::nullopt},
  };
  for (const auto& [argument, id] : cases) {
    SCOPED_TRACE(argument.dump());
    auto channel = Channel::from_argument(argument, document, queue);
    ASSERT_EQ(channel.ok(), id.has_value());
    // The channel may be read only when parsing succeeded.
    if (id) {
      EXPECT_EQ(channel->id(), *id);
    }
  }
}

// Commands build their channels from the request; both transports tell them where the sending
// document is and which queue its large messages wait in.
TEST_F(ChannelTest, ARequestsChannelReachesTheDocumentThatSentIt) {
  // Keeps the request that a transport hands over, so the test can build a channel from it as a
  // command would.
  std::optional<CommandRequest> dispatched;
  const auto dispatch = [&dispatched](CommandRequest request) { dispatched = std::move(request); };
  // The channel is local to the call and ends with it, so each call gives three scripts: the
  // inline message, the fetch and the end marker.
  const auto stream_twice = [&](const CommandRequest& request) {
    auto channel = Channel::from_request(request, json("__CHANNEL__:9"));
    ASSERT_TRUE(channel.ok()) << channel.error();
    ASSERT_TRUE(channel->send(1));
    ASSERT_TRUE(channel->send(string_of_text_size(kChannelInlineJsonLimit)));
  };
  // The callback ids 1 and 2 belong to the reply and differ from the channel's 9, so a mix-up
  // between them would show in the scripts.
  const json message = {{"cmd", "stream"},
                        {"callback", 1},
                        {"error", 2},
                        {"payload", json::object()},
                        {bridge_names::kInvokeKeyField, kKey}};
  receive_message(message.dump(), SendingDocument{document, queue}, dispatch);
  ASSERT_TRUE(dispatched);
  stream_twice(*dispatched);

  // The same request in HTTP form: the command is in the path, and the key and callback ids travel
  // as headers instead of fields.
  const std::vector<HttpHeader> headers = {{"Content-Type", "application/json"},
                                           {bridge_names::kInvokeKeyHeader, kKey},
                                           {"Origin", "http://orvanta.localhost"},
                                           {bridge_names::kCallbackHeader, "1"},
                                           {bridge_names::kErrorHeader, "2"}};
  WebRequest post{"POST", "http://ipc.localhost/stream", headers, {}, WebRequest::BodyState::complete, document};
  // Without this, a second transport that dispatched nothing would pass on the request left by the
  // first.
  dispatched.reset();
  // Here the document comes from the web request and the queue from the context, while the message
  // transport gets both in one SendingDocument.
  serve_request_channel(
      post, {"main", "main", true, queue, kKey}, [](WebResponse) {}, dispatch);
  ASSERT_TRUE(dispatched);
  stream_twice(*dispatched);

  ASSERT_EQ(scripts.size(), 6u);  // per transport: the small message, the fetch, the end marker
  // Scripts 0 to 2 come from the message transport and 3 to 5 from the request transport. Each
  // request's channel starts again at index 0.
  for (const std::size_t first : {0u, 3u}) {
    EXPECT_EQ(scripts[first], kRunCallback + "9, { message: 1, index: 0 })");
    EXPECT_NE(scripts[first + 1].find(kRunCallback + "9, { message: response, index: 1 })"),
              std::string::npos);
    EXPECT_EQ(scripts[first + 2], kRunCallback + "9, { end: true, index: 2 })");
  }
  // One large message per transport, both in the same queue and neither fetched.
  EXPECT_EQ(queue->size(), 2u);

  // An engine that cannot name the requesting document leaves the command a clear refusal.
  post.document = Document();
  dispatched.reset();
  serve_request_channel(
      post, {"main", "main", true, queue, kKey}, [](WebResponse) {}, dispatch);
  ASSERT_TRUE(dispatched);
  auto unreachable = Channel::from_request(*dispatched, json("__CHANNEL__:9"));
  ASSERT_FALSE(unreachable.ok());
  EXPECT_EQ(unreachable.error(),
            "the page that sent stream cannot be reached for channel messages");
}

// Fetches through the channel group's handler, as the document would.
std::pair<bool, std::vector<InvokeOutcome>> fetch(ChannelDataQueue& queue, const Document& from,
                                                  std::vector<HttpHeader> headers,
                                                  std::string command = "fetch") {
  // The recorder gathers the replies, so a result shows both whether the handler took the command
  // and what it answered.
  OutcomeRecorder recorder;
  CommandRequest request;
  request.command = std::move(command);
  request.payload = json();
  request.headers = std::move(headers);
  // The queue is passed to the handler directly, so the sender needs to name just the document,
  // which decides whose data may be taken.
  request.sender = SendingDocument{from, nullptr};
  request.reply = recorder.channel();
  const bool handled = handle_channel_fetch(std::move(request), queue);
  return {handled, recorder.outcomes()};
}

// Sends the id in decimal in the channel header.
std::pair<bool, std::vector<InvokeOutcome>> fetch(ChannelDataQueue& queue, const Document& from,
                                                  std::uint32_t data_id) {
  return fetch(queue, from, {{bridge_names::kChannelDataHeader, std::to_string(data_id)}});
}

// The expected result of a handled fetch: taken by the handler and answered exactly once.
std::pair<bool, std::vector<InvokeOutcome>> answered(InvokeOutcome outcome) {
  return {true, {std::move(outcome)}};
}

// The same answer serves an id already fetched, one that belongs to another document and a request
// with no document.
const auto data_not_found = answered(InvokeOutcome::rejected_text("data not found"));

TEST(ChannelDataQueue, EachPayloadIsFetchedOnceByItsDocument) {
  auto queue = new_queue();
  const Document page = quiet_document();
  auto first = queue->store(page, InvokeOutcome::resolved(json{{"a", 1}}));
  auto second = queue->store(page, InvokeOutcome::resolved_bytes({1, 2, 3}));
  ASSERT_TRUE(first && second);

  // The second payload is taken first: entries are found by id, and the order of storing does not
  // matter. A successful fetch removes the entry, so asking again finds nothing.
  EXPECT_EQ(fetch(*queue, page, *second), answered(InvokeOutcome::resolved_bytes({1, 2, 3})));
  EXPECT_EQ(fetch(*queue, page, *second), data_not_found);
  // Header names compare without regard to case, as in HTTP.
  EXPECT_EQ(fetch(*queue, page, {{"orvanta-channel-id", "+" + std::to_string(*first)}}),
            answered(InvokeOutcome::resolved(json{{"a", 1}})));
  const std::string header = bridge_names::kChannelDataHeader;
  // An id that cannot be parsed is answered like a missing header, not like an unknown id. The
  // last value is one above the largest 32-bit number.
  for (const char* bad : {"", "x", "-1", "4294967296"}) {
    SCOPED_TRACE(bad);
    EXPECT_EQ(fetch(*queue, page, {{header, bad}}),
              answered(InvokeOutcome::rejected_text("missing channel id header")));
  }
  EXPECT_EQ(fetch(*queue, page, std::vector<HttpHeader>{}),
            answered(InvokeOutcome::rejected_text("missing channel id header")));
  // A command other than fetch is left unhandled, so the caller can treat it as unknown.
  EXPECT_EQ(fetch(*queue, page, {{header, "0"}}, "other").first, false);
  // Both payloads were fetched, so the count and the charged bytes are back to zero.
  EXPECT_EQ(queue->size(), 0u);
  EXPECT_EQ(queue->bytes(), 0u);
}

// A frame of another site that guesses or learns the id gets nothing, and the owner still does.
TEST(ChannelDataQueue, AnotherDocumentCannotTakeTheData) {
  auto queue = new_queue();
  const Document owner = quiet_document();
  const Document child = quiet_document("https://ads.example.net");
  // Has the same origin as the owner yet is a different document: ownership goes by the document,
  // not by its origin.
  const Document same_origin_sibling = quiet_document();
  auto id = queue->store(owner, InvokeOutcome::resolved(json{{"secret", 1}}));
  ASSERT_TRUE(id);

  for (const Document* other : {&child, &same_origin_sibling}) {
    EXPECT_EQ(fetch(*queue, *other, *id), data_not_found);
  }
  EXPECT_EQ(fetch(*queue, Document(), *id), data_not_found);
  // The refused attempts must not use the entry up, or a stranger could make the owner lose its
  // data.
  EXPECT_EQ(queue->size(), 1u);
  EXPECT_EQ(fetch(*queue, owner, *id), answered(InvokeOutcome::resolved(json{{"secret", 1}})));
}

TEST(ChannelDataQueue, ADocumentThatGoesTakesItsEntriesWithIt) {
  auto queue = new_queue();
  const Document leaving = quiet_document();
  const Document staying = quiet_document();
  ASSERT_TRUE(queue->store(leaving, InvokeOutcome::resolved(json::array({1}))));
  ASSERT_TRUE(queue->store(leaving, InvokeOutcome::resolved_bytes({1, 2})));
  const InvokeOutcome kept = InvokeOutcome::resolved(json::array({2}));
  auto kept_id = queue->store(staying, kept);
  ASSERT_TRUE(kept_id);
  EXPECT_EQ(queue->size(), 3u);

  // Closing drops both entries of this document at once and gives their bytes back; what remains
  // is the cost of the other document's entry.
  leaving.close();
  EXPECT_EQ(queue->size(), 1u);
  EXPECT_EQ(queue->bytes(), ChannelDataQueue::entry_cost(kept));
  // A closed document cannot fetch, so storing for it is refused instead of leaving an entry that
  // nobody could collect.
  const auto refused = queue->store(leaving, InvokeOutcome::resolved(json::array({3})));
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error(), "the page the data was meant for is gone");
  EXPECT_FALSE(queue->store(Document(), kept));
  EXPECT_EQ(fetch(*queue, staying, *kept_id), answered(kept));

  // A document that goes after the queue is harmless.
  const Document late = quiet_document();
  ASSERT_TRUE(queue->store(late, kept));
  // Drops the one owner of the queue, which destroys it with an entry still stored. The close that
  // follows must not reach into the destroyed queue.
  queue.reset();
  late.close();
}

TEST(ChannelDataQueue, ItsTotalSizeIsBounded) {
  const InvokeOutcome payload = InvokeOutcome::resolved_bytes(std::vector<std::uint8_t>(1000));
  // An entry is charged its payload plus a fixed overhead, so a flood of tiny entries also meets
  // the limit.
  const std::size_t cost = ChannelDataQueue::entry_cost(payload);
  EXPECT_EQ(cost, 1000 + ChannelDataQueue::kEntryOverheadBytes);
  // Room for exactly two: the limit is inclusive, and the second store brings the total level with
  // it.
  auto queue = new_queue(2 * cost);
  const Document page = quiet_document();
  auto first = queue->store(page, payload);
  ASSERT_TRUE(first);
  ASSERT_TRUE(queue->store(page, payload));
  EXPECT_EQ(queue->bytes(), 2 * cost);

  // An empty array is the text [], 2 bytes, so its cost is 2 plus the overhead, and even that no
  // longer fits.
  const auto full = queue->store(page, InvokeOutcome::resolved(json::array()));
  ASSERT_FALSE(full);
  EXPECT_EQ(
      full.error(),
      "channel data queue is full: " + std::to_string(2 + ChannelDataQueue::kEntryOverheadBytes) +
          " more bytes would pass its limit of " + std::to_string(2 * cost) + " bytes");
  EXPECT_EQ(queue->size(), 2u);

  // What the page fetched makes room again.
  EXPECT_EQ(fetch(*queue, page, *first), answered(payload));
  EXPECT_TRUE(queue->store(page, payload));
  // A payload larger than the limit is refused by an empty queue too.
  EXPECT_FALSE(new_queue(cost - 1)->store(page, payload));
}

// Ids are the random source's, never a counter's, and a live entry's id is never given twice.
TEST(ChannelDataQueue, IdsComeFromTheRandomSource) {
  // Four bytes make one id, the first being the most significant, so the first draw gives
  // 0x12345678. The second draw repeats it while that entry is live and is drawn again; three
  // stores thus use up four draws. Zero and the largest value are valid ids.
  std::vector<std::array<std::uint8_t, 4>> draws = {
      {0x12, 0x34, 0x56, 0x78}, {0x12, 0x34, 0x56, 0x78}, {0xff, 0xff, 0xff, 0xff}, {0, 0, 0, 0}};
  std::size_t next = 0;
  ChannelDataQueue queue([&](std::span<std::uint8_t> buffer) -> Result<void> {
    // When the prepared draws run out the source fails, which gives the fourth store its error.
    if (next == draws.size()) return make_error("no entropy");
    std::copy(draws[next].begin(), draws[next].end(), buffer.begin());
    ++next;
    return {};
  });
  const Document page = quiet_document();
  const InvokeOutcome payload = InvokeOutcome::resolved(json::array());
  std::vector<std::uint32_t> ids;
  for (int i = 0; i < 3; ++i) {
    auto id = queue.store(page, payload);
    ASSERT_TRUE(id) << id.error();
    ids.push_back(*id);
  }
  EXPECT_EQ(ids, (std::vector<std::uint32_t>{0x12345678u, 0xffffffffu, 0u}));

  const auto failed = queue.store(page, payload);
  ASSERT_FALSE(failed);
  EXPECT_EQ(failed.error(), "could not draw a channel data id: no entropy");
  EXPECT_EQ(queue.size(), 3u);

  // A source stuck on one value is an error, not an endless search.
  draws.assign(100, {0, 0, 0, 0});
  next = 0;
  const auto stuck = queue.store(page, payload);
  ASSERT_FALSE(stuck);
  EXPECT_EQ(stuck.error(),
            "could not draw a channel data id: the random source keeps repeating ids");
  EXPECT_EQ(queue.size(), 3u);
  // The largest id still reads back through the header.
  EXPECT_EQ(fetch(queue, page, 0xffffffffu), answered(payload));
}

// Four threads store 500 values each into one queue. If an id were given twice, a later take of it
// would fail or the totals would fall short.
TEST(ChannelDataQueue, StoresFromManyThreadsGetDistinctIds) {
  auto queue = new_queue();
  std::vector<Document> documents;
  for (int t = 0; t < 4; ++t) documents.push_back(quiet_document());
  std::vector<std::thread> threads;
  // Sized before the threads start, so each thread appends to a list of its own and the lists need
  // no lock.
  std::vector<std::vector<std::uint32_t>> ids(documents.size());
  for (std::size_t t = 0; t < ids.size(); ++t) {
    threads.emplace_back([&queue, &ids, &documents, t] {
      for (int i = 0; i < 500; ++i) {
        auto id = queue->store(documents[t], InvokeOutcome::resolved(i));
        // A failed store is not reported here; it shows as a list shorter than 500 after the join.
        if (id) ids[t].push_back(*id);
      }
    });
  }
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(queue->size(), 2000u);
  for (std::size_t t = 0; t < ids.size(); ++t) {
    ASSERT_EQ(ids[t].size(), 500u);
    for (std::uint32_t id : ids[t]) EXPECT_TRUE(queue->take(documents[t], id));
  }
  EXPECT_EQ(queue->size(), 0u);
}

// Odd threads resolve and even ones reject, so both kinds of answer compete for the one reply.
TEST(ReplyChannel, OnlyTheFirstOfManyConcurrentAnswersIsDelivered) {
  OutcomeRecorder recorder;
  const ReplyChannel reply = recorder.channel();
  std::vector<std::thread> threads;
  std::atomic<int> winners{0};
  for (int t = 0; t < 8; ++t) {
    // Each thread holds its own copy of the reply; the copies must share the answered state for a
    // single winner to come out.
    threads.emplace_back([reply, t, &winners] {
      if (t % 2 ? reply.resolve(t) : reply.reject_text("no")) ++winners;
    });
  }
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(winners.load(), 1);
  EXPECT_EQ(recorder.outcomes().size(), 1u);
  // The original knows it was answered although a copy did it.
  EXPECT_TRUE(reply.answered());
}

TEST(ReplyChannel, AValueTheWriterCannotWriteRejectsTheRequest) {
  OutcomeRecorder recorder;
  // Resolving still reports success, because an answer was delivered: a rejection that explains
  // the bad text. The page's request is therefore settled and does not wait, unlike a channel
  // message, which is just refused to its sender.
  EXPECT_TRUE(recorder.channel().resolve(json{{"name", "\xff"}}));
  ASSERT_EQ(recorder.outcomes().size(), 1u);
  EXPECT_TRUE(recorder.outcomes()[0].is_rejected());
  EXPECT_NE(recorder.outcomes()[0].json_text.find("UTF-8"), std::string::npos);
}

}  // namespace
}  // namespace orvanta
