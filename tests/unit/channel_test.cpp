#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "bridge/bridge_names.h"
#include "bridge/channel.h"
#include "bridge/channel_data_queue.h"
#include "bridge/message_channel.h"
#include "bridge/request_channel.h"
#include "invoke_test_support.h"

namespace orvanta {
namespace {

using nlohmann::json;
using testing::OutcomeRecorder;

const std::string kRunCallback =
    std::string("window.") + bridge_names::kInternalsObject + ".runCallback(";

// One channel with id 5 whose scripts are collected.
class ChannelTest : public ::testing::Test {
 protected:
  Channel open() {
    return Channel(
        5, [this](std::string script) { scripts.push_back(std::move(script)); }, queue);
  }

  // A JSON string whose text is exactly `size` bytes.
  static json string_of_text_size(std::size_t size) { return json(std::string(size - 2, 'x')); }

  std::shared_ptr<ChannelDataQueue> queue = std::make_shared<ChannelDataQueue>();
  std::vector<std::string> scripts;
};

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
    scripts.clear();
    {
      Channel channel = open();
      if (c.bytes) {
        channel.send_bytes(std::vector<std::uint8_t>(c.size, 7));
      } else {
        ASSERT_TRUE(channel.send(string_of_text_size(c.size)));
      }
    }
    ASSERT_EQ(scripts.size(), 2u);  // the message and the end marker
    EXPECT_EQ(queue->size(), c.queued ? 1u : 0u);
    if (c.queued) {
      EXPECT_TRUE(scripts[0].starts_with(std::string("window.") + bridge_names::kInternalsObject +
                                         ".invoke(\"" + bridge_names::kChannelFetchCommand +
                                         "\", null, { headers: { \"" +
                                         bridge_names::kChannelDataHeader + "\": \""))
          << scripts[0].substr(0, 200);
      EXPECT_NE(scripts[0].find(kRunCallback + "5, { message: response, index: 0 })"),
                std::string::npos);
    } else if (c.bytes) {
      EXPECT_TRUE(scripts[0].starts_with(kRunCallback + "5, { message: new Uint8Array([7,7,"));
      EXPECT_TRUE(scripts[0].ends_with("]).buffer, index: 0 })"));
    } else {
      EXPECT_TRUE(scripts[0].starts_with(kRunCallback + "5, { message: \"xxx"));
      EXPECT_TRUE(scripts[0].ends_with("\", index: 0 })"));
    }
    queue = std::make_shared<ChannelDataQueue>();
  }
}

TEST_F(ChannelTest, MessagesCountUpAndTheLastCopyEndsTheStream) {
  {
    Channel channel = open();
    ASSERT_TRUE(channel.send(json{{"a", "</script>'"}}));
    Channel copy = channel;
    copy.send_bytes(std::vector<std::uint8_t>{1});
    EXPECT_EQ(channel.next_index(), 2u);
  }
  EXPECT_EQ(scripts, (std::vector<std::string>{
                         kRunCallback + "5, { message: {\"a\":\"</script>'\"}, index: 0 })",
                         kRunCallback + "5, { message: new Uint8Array([1]).buffer, index: 1 })",
                         kRunCallback + "5, { end: true, index: 2 })"}));
}

TEST_F(ChannelTest, AValueTheWriterCannotWriteIsNotSent) {
  Channel channel = open();
  EXPECT_FALSE(channel.send(json("\xff")));
  EXPECT_EQ(channel.next_index(), 0u);
  EXPECT_TRUE(scripts.empty());
}

TEST_F(ChannelTest, ChannelArgumentsNameTheCallback) {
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
    auto channel = Channel::from_argument(
        argument, [](std::string) {}, queue);
    ASSERT_EQ(channel.ok(), id.has_value());
    if (id) {
      EXPECT_EQ(channel->id(), *id);
    }
  }
}

// Commands build their channels from the request; both transports tell them where the sending
// document is and which queue its large messages wait in.
TEST_F(ChannelTest, ARequestsChannelReachesTheDocumentThatSentIt) {
  const Document document = Document::open(
      {}, [this](std::string script) { scripts.push_back(std::move(script)); });
  std::optional<CommandRequest> dispatched;
  const auto dispatch = [&dispatched](CommandRequest request) { dispatched = std::move(request); };
  const auto stream_twice = [&](const CommandRequest& request) {
    auto channel = Channel::from_request(request, json("__CHANNEL__:9"));
    ASSERT_TRUE(channel.ok()) << channel.error();
    ASSERT_TRUE(channel->send(1));
    ASSERT_TRUE(channel->send(string_of_text_size(kChannelInlineJsonLimit)));
  };
  const json message = {{"cmd", "stream"},
                        {"callback", 1},
                        {"error", 2},
                        {"payload", json::object()},
                        {bridge_names::kInvokeKeyField, "0123456789abcdefghij"}};
  receive_message(message.dump(),
                  {parse_url("http://orvanta.localhost/").value(), "main", "main"}, document,
                  queue, dispatch);
  ASSERT_TRUE(dispatched);
  stream_twice(*dispatched);

  const std::vector<HttpHeader> headers = {{"Content-Type", "application/json"},
                                           {bridge_names::kInvokeKeyHeader, "0123456789abcdefghij"},
                                           {"Origin", "http://orvanta.localhost"},
                                           {bridge_names::kCallbackHeader, "1"},
                                           {bridge_names::kErrorHeader, "2"}};
  WebRequest post{"POST", "http://ipc.localhost/stream", headers, {}, WebRequest::BodyState::complete, document};
  dispatched.reset();
  serve_request_channel(post, {"main", "main", true, queue}, [](WebResponse) {}, dispatch);
  ASSERT_TRUE(dispatched);
  stream_twice(*dispatched);

  ASSERT_EQ(scripts.size(), 6u);  // per transport: the small message, the fetch, the end marker
  for (const std::size_t first : {0u, 3u}) {
    EXPECT_EQ(scripts[first], kRunCallback + "9, { message: 1, index: 0 })");
    EXPECT_NE(scripts[first + 1].find(kRunCallback + "9, { message: response, index: 1 })"),
              std::string::npos);
    EXPECT_EQ(scripts[first + 2], kRunCallback + "9, { end: true, index: 2 })");
  }
  EXPECT_EQ(queue->size(), 2u);

  // An engine that cannot name the requesting document leaves the command a clear refusal.
  post.document = Document();
  dispatched.reset();
  serve_request_channel(post, {"main", "main", true, queue}, [](WebResponse) {}, dispatch);
  ASSERT_TRUE(dispatched);
  auto unreachable = Channel::from_request(*dispatched, json("__CHANNEL__:9"));
  ASSERT_FALSE(unreachable.ok());
  EXPECT_EQ(unreachable.error(),
            "the page that sent stream cannot be reached for channel messages");
}

TEST(ChannelDataQueue, EachPayloadIsFetchedOnce) {
  auto queue = std::make_shared<ChannelDataQueue>();
  const std::uint32_t first = queue->store(InvokeOutcome::resolved(json{{"a", 1}}));
  const std::uint32_t second = queue->store(InvokeOutcome::resolved_bytes({1, 2, 3}));
  EXPECT_EQ(second, first + 1);

  const auto fetch = [&queue](std::vector<HttpHeader> headers, std::string command = "fetch") {
    OutcomeRecorder recorder;
    CommandRequest request;
    request.command = std::move(command);
    request.payload = json();
    request.headers = std::move(headers);
    request.reply = recorder.channel();
    const bool handled = handle_channel_fetch(std::move(request), *queue);
    return std::make_pair(handled, recorder.outcomes());
  };
  const std::string header = bridge_names::kChannelDataHeader;
  const auto one = [](InvokeOutcome outcome) { return std::vector<InvokeOutcome>{outcome}; };

  EXPECT_EQ(fetch({{header, std::to_string(second)}}),
            std::make_pair(true, one(InvokeOutcome::resolved_bytes({1, 2, 3}))));
  EXPECT_EQ(fetch({{header, std::to_string(second)}}),
            std::make_pair(true, one(InvokeOutcome::rejected_text("data not found"))));
  // Header names compare without regard to case, as in HTTP.
  EXPECT_EQ(fetch({{"orvanta-channel-id", "+" + std::to_string(first)}}),
            std::make_pair(true, one(InvokeOutcome::resolved(json{{"a", 1}}))));
  for (const char* bad : {"", "x", "-1", "4294967296"}) {
    SCOPED_TRACE(bad);
    EXPECT_EQ(fetch({{header, bad}}),
              std::make_pair(true, one(InvokeOutcome::rejected_text("missing channel id header"))));
  }
  EXPECT_EQ(fetch({}),
            std::make_pair(true, one(InvokeOutcome::rejected_text("missing channel id header"))));
  EXPECT_EQ(fetch({{header, "0"}}, "other").first, false);
}

TEST(ChannelDataQueue, StoresFromManyThreadsGetDistinctIds) {
  ChannelDataQueue queue;
  std::vector<std::thread> threads;
  std::vector<std::vector<std::uint32_t>> ids(4);
  for (std::size_t t = 0; t < ids.size(); ++t) {
    threads.emplace_back([&queue, &ids, t] {
      for (int i = 0; i < 500; ++i) ids[t].push_back(queue.store(InvokeOutcome::resolved(i)));
    });
  }
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(queue.size(), 2000u);
  for (const auto& list : ids) {
    for (std::uint32_t id : list) EXPECT_TRUE(queue.take(id));
  }
  EXPECT_EQ(queue.size(), 0u);
}

TEST(ReplyChannel, OnlyTheFirstOfManyConcurrentAnswersIsDelivered) {
  OutcomeRecorder recorder;
  const ReplyChannel reply = recorder.channel();
  std::vector<std::thread> threads;
  std::atomic<int> winners{0};
  for (int t = 0; t < 8; ++t) {
    threads.emplace_back([reply, t, &winners] {
      if (t % 2 ? reply.resolve(t) : reply.reject_text("no")) ++winners;
    });
  }
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(winners.load(), 1);
  EXPECT_EQ(recorder.outcomes().size(), 1u);
  EXPECT_TRUE(reply.answered());
}

TEST(ReplyChannel, AValueTheWriterCannotWriteRejectsTheRequest) {
  OutcomeRecorder recorder;
  EXPECT_TRUE(recorder.channel().resolve(json{{"name", "\xff"}}));
  ASSERT_EQ(recorder.outcomes().size(), 1u);
  EXPECT_TRUE(recorder.outcomes()[0].is_rejected());
  EXPECT_NE(recorder.outcomes()[0].json_text.find("UTF-8"), std::string::npos);
}

}  // namespace
}  // namespace orvanta
