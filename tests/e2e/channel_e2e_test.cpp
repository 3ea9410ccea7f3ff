// Channels end to end: a command streams messages to a page from a worker thread; small ones are
// pushed by script, large ones wait in the queue until the page fetches them, so they arrive after
// messages sent later. The page must still hand them over in order, every byte intact, and close
// the channel at the end marker only after the last one.

#include "shell_fixture.h"

namespace orvanta::e2e {
namespace {

using namespace std::chrono_literals;

struct StreamCase {
  const char* name;
  // The start page from the embedded files, or a page of the remote stand-in.
  bool local_page;
  // A content-security policy that keeps the page from the request channel, so every call and
  // every fetch of a large message goes over the message channel.
  bool request_channel_blocked;
  // Fetched bytes come back as an ArrayBuffer over the request channel; the message channel can
  // only carry them as an array of numbers.
  const char* fetched_bytes_shape;
};

// Kinds and sizes of the messages: JSON below and above 8,192 bytes of text, bytes below and above
// 1,024, and a JSON message of about 7,800 bytes of text that still goes inline.
constexpr const char* kPlan =
    R"([["json", 40], ["json", 20000], ["bytes", 100], ["bytes", 5000], ["json", 3000],
        ["bytes", 1023], ["bytes", 1024], ["json", 12]])";

// Mirrors harness_commands.cpp: the text pieces and the byte pattern of message i.
constexpr const char* kStreamScript = R"(
addEventListener("load", async () => {
  const pieces = ["a", "b", "\"", "\\", "\u00e9", "\u20ac", "\n", "</script>", "'", "\u2028",
                  "\u{1F600}", "z"];
  const text = (i, n) =>
    Array.from({ length: n }, (_, j) => pieces[(i + j) % pieces.length]).join("");
  const bytes = (i, n) => Uint8Array.from({ length: n }, (_, j) => (7 * i + 13 * j) & 255);
  const as_bytes = (m) => m instanceof ArrayBuffer ? new Uint8Array(m) : Uint8Array.from(m ?? []);
  const same_bytes = (got, want) =>
    got.length === want.length && got.every((b, j) => b === want[j]);
  const shape = (m) =>
    m instanceof ArrayBuffer ? "ArrayBuffer" : Array.isArray(m) ? "Array" : typeof m;
  const core = window.__ORVANTA__.core;
  const internals = window.__ORVANTA_INTERNALS__;
  const settle = (promise) => promise.then((ok) => ({ ok }), (error) => ({ error: String(error) }));
  const within = (promise, ms) =>
    Promise.race([promise, new Promise((resolve) => setTimeout(() => resolve("timeout"), ms))]);

  // A channel whose raw arrivals are recorded before the page side puts them in order.
  function open_channel() {
    const channel = { received: [], arrivals: [] };
    let close;
    channel.closed = new Promise((resolve) => { close = resolve; });
    const inner = new core.Channel((message) => channel.received.push(message));
    const deliver = internals.callbacks.get(inner.id);
    internals.callbacks.set(inner.id, (data) => {
      channel.arrivals.push(data.end ? "end" : data.index);
      deliver(data);
      if (!internals.callbacks.has(inner.id)) close("closed");
    });
    channel.argument = inner;
    return channel;
  }

  const results = {};
  const plan = %PLAN%;
  const stream = open_channel();
  results.answer =
    await settle(core.invoke("harness_stream", { channel: stream.argument, messages: plan }));
  results.closed = results.answer.error ? "never opened" : await within(stream.closed, 10000);
  results.arrivals = stream.arrivals;
  results.count = stream.received.length;
  results.wrong = [];
  results.byteShapes = [];
  stream.received.forEach((message, i) => {
    const [kind, size] = plan[i] ?? [];
    if (kind === "json") {
      if (message?.index !== i || message?.text !== text(i, size)) results.wrong.push(i);
    } else {
      if (!same_bytes(as_bytes(message), bytes(i, size))) results.wrong.push(i);
      results.byteShapes.push(shape(message));
    }
  });

  // One large message, as the benchmarks ask for it.
  const large = {};
  for (const kind of ["json", "bytes"]) {
    const single = open_channel();
    const answer = await settle(core.invoke("harness_channel_answer",
                                            { channel: single.argument, kind, size: 1048576 }));
    const closed = answer.error ? "never opened" : await within(single.closed, 10000);
    const [message] = single.received;
    const intact = kind === "json"
        ? message === "a".repeat(1048574)
        : same_bytes(as_bytes(message), bytes(0, 1048576));
    large[kind] = { answer, closed, count: single.received.length, intact };
  }
  results.large = large;
  await fetch("%ORIGIN%/demo/checkin",
              { method: "POST", mode: "no-cors", body: JSON.stringify(results) });
});)";

void PrintTo(const StreamCase& c, std::ostream* out) { *out << c.name; }

class ChannelStream : public ShellFixture, public ::testing::WithParamInterface<StreamCase> {};

TEST_P(ChannelStream, MessagesArriveInOrderWithEveryByteAndThenTheEnd) {
  const StreamCase& c = GetParam();
  server_.Get("/stream.html", [blocked = c.request_channel_blocked](const httplib::Request&,
                                                                     httplib::Response& response) {
    if (blocked) response.set_header("Content-Security-Policy", "connect-src 'self'");
    response.set_content("<!doctype html><title>stream</title>", "text/html");
  });
  // The script runs in every document; only the page under test streams.
  const std::string where = c.local_page
                                ? "location.hostname === 'orvanta.localhost' && window === top"
                                : "location.href === '" + origin() + "/stream.html'";
  const std::string script =
      "if (" + where + ") " +
      replaced_all(replaced_all(kStreamScript, "%PLAN%", kPlan), "%ORIGIN%", origin());
  nlohmann::json config = {{"testScripts", {script}}};
  config["windows"] = {{{"url", c.local_page ? "index.html" : origin() + "/stream.html"}}};
  // The start page reports to the loopback server.
  if (c.local_page) config["browserArguments"] = {"--disable-features=LocalNetworkAccessChecks"};
  auto program = launch(config);

  const auto results = next_checkin(60s);
  ASSERT_TRUE(results) << program->error_output();
  const auto plan = nlohmann::json::parse(kPlan);
  ASSERT_EQ((*results)["answer"], nlohmann::json({{"ok", nullptr}})) << program->error_output();
  EXPECT_EQ((*results)["closed"], "closed");
  EXPECT_EQ((*results)["count"], plan.size());
  EXPECT_EQ((*results)["wrong"], nlohmann::json::array()) << "messages with wrong content";
  const std::string fetched = c.fetched_bytes_shape;
  EXPECT_EQ((*results)["byteShapes"],
            nlohmann::json({"ArrayBuffer", fetched, "ArrayBuffer", fetched}));

  // Fetched messages came after later ones, and so did the end marker: the order was restored.
  nlohmann::json in_order = nlohmann::json::array();
  for (std::size_t i = 0; i < plan.size(); ++i) in_order.push_back(i);
  in_order.push_back("end");
  const auto& arrivals = (*results)["arrivals"];
  EXPECT_EQ(arrivals.size(), in_order.size()) << arrivals;
  EXPECT_NE(arrivals, in_order) << "every message arrived in order, so holding was never tested";

  for (const char* kind : {"json", "bytes"}) {
    SCOPED_TRACE(kind);
    EXPECT_EQ((*results)["large"][kind],
              nlohmann::json({{"answer", {{"ok", nullptr}}}, {"closed", "closed"}, {"count", 1},
                              {"intact", true}}));
  }
  program->signal(SIGTERM);
  EXPECT_EQ(program->wait(20s), 0) << program->error_output();
}

std::string case_name(const ::testing::TestParamInfo<StreamCase>& param) {
  return param.param.name;
}

INSTANTIATE_TEST_SUITE_P(MessageChannel, ChannelStream,
                         ::testing::Values(StreamCase{"RemotePage", false, true, "Array"}),
                         case_name);

// Over the request channel the channel's messages reach the document behind the intercepted request.
INSTANTIATE_TEST_SUITE_P(RequestChannel, ChannelStream,
                         ::testing::Values(StreamCase{"RemotePage", false, false, "ArrayBuffer"},
                                           StreamCase{"LocalStartPage", true, false,
                                                      "ArrayBuffer"}),
                         case_name);

}  // namespace
}  // namespace orvanta::e2e
