// One greet call answered natively: the request channel parses the POST, the dispatcher checks
// the invoke key and routes it, greet answers, and the answer becomes the response. Goal: a median
// of 2 µs or less per call. The message channel's road is measured beside it for comparison, and
// the choice of route that every request the engine pauses meets first.
#include <benchmark/benchmark.h>

#include <memory>
#include <span>
#include <string>

#include "bridge/bridge_names.h"
#include "bridge/dispatch/dispatcher.h"
#include "bridge/transports/message_channel.h"
#include "bridge/transports/request_channel.h"
#include "lib/command_handler.h"
#include "platform/request_route_match.h"

namespace {

using namespace orvanta;

constexpr const char* kKey = "0123456789abcdefghij";

// greet is the program's own command, so the table is never asked.
class NoGrants : public AccessPolicy {
 public:
  bool is_local(const Url& origin, bool served_by_program) const override {
    return served_by_program && origin.host == "orvanta.localhost";
  }
  std::optional<RequestGrant> grant(std::string_view, bool, std::string_view,
                                    std::string_view) const override {
    return std::nullopt;
  }
};

Dispatcher make_dispatcher(const AccessPolicy& policy) {
  return Dispatcher(
      kKey, policy, [](std::string_view) -> const CommandTable* { return nullptr; },
      handle_command, [](std::string_view) {});
}

void BM_GreetOverRequestChannel(benchmark::State& state) {
  const NoGrants policy;
  const Dispatcher dispatcher = make_dispatcher(policy);
  const std::string body = R"({"name":"Ada"})";
  const WebRequest request{"POST",
                           "http://ipc.localhost/greet",
                           {{"Content-Type", "application/json"},
                            {bridge_names::kInvokeKeyHeader, kKey},
                            {"Origin", "https://app.orvanta.io"},
                            {bridge_names::kCallbackHeader, "3141592653"},
                            {bridge_names::kErrorHeader, "2718281828"}},
                           {body.begin(), body.end()}};
  const RequestChannelSource source{"main", "main", true, nullptr, kKey};
  const auto dispatch = [&dispatcher](CommandRequest&& command) {
    dispatcher.dispatch(std::move(command));
  };
  std::size_t answered = 0;
  for (auto _ : state) {
    serve_request_channel(
        request, source,
        [&answered](WebResponse response) {
          answered += response.body.size();
          benchmark::DoNotOptimize(response);
        },
        dispatch);
  }
  if (answered == 0) state.SkipWithError("no answer");
}

void BM_GreetOverMessageChannel(benchmark::State& state) {
  const NoGrants policy;
  const Dispatcher dispatcher = make_dispatcher(policy);
  const std::string message =
      std::string(R"({"cmd":"greet","callback":3141592653,"error":2718281828,)") +
      R"("payload":{"name":"Ada"},"options":{},")" + bridge_names::kInvokeKeyField + R"(":")" +
      kKey + R"("})";
  // greet's answer is a string, so the queue is never drawn from.
  const auto queue = std::make_shared<ChannelDataQueue>(
      [](std::span<std::uint8_t>) -> Result<void> { return make_error("not drawn"); });
  const auto dispatch = [&dispatcher](CommandRequest&& command) {
    dispatcher.dispatch(std::move(command));
  };
  std::size_t answered = 0;
  const Document answering =
      Document::open({"https://app.orvanta.io", "https://app.orvanta.io/", true, "main", "main"},
                     [&answered](std::string script) {
                       answered += script.size();
                       benchmark::DoNotOptimize(script);
                     });
  const SendingDocument sender{answering, queue};
  for (auto _ : state) {
    receive_message(message, sender, dispatch);
  }
  if (answered == 0) state.SkipWithError("no answer");
}

// A web view's two routes, and a request for the request channel's host.
void BM_RouteForRequestChannel(benchmark::State& state) {
  std::vector<platform::RequestRoute> routes(2);
  routes[0].host = "orvanta.localhost";
  routes[1].host = "ipc.localhost";
  for (auto _ : state) {
    const platform::RouteDecision decision = platform::route_for(routes, "http://ipc.localhost/greet");
    benchmark::DoNotOptimize(decision);
  }
}

}  // namespace

BENCHMARK(BM_GreetOverRequestChannel)
    ->Repetitions(15)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kNanosecond);
BENCHMARK(BM_GreetOverMessageChannel)
    ->Repetitions(15)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kNanosecond);

BENCHMARK(BM_RouteForRequestChannel)
    ->Repetitions(15)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kNanosecond);

BENCHMARK_MAIN();
