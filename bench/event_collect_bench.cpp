// The native cost of finding whom one emission reaches among 10,000 registered listeners: the
// registry walks every listening document of the name and tests each listener's target. Goal: a
// median of 50 µs or less. Three shapes: all 10,000 listen to the emitted name in one web view,
// spread over 100 web views, and 10,000 listeners of other names with ten of the emitted one.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bridge/events/event_registry.h"

namespace {

using namespace orvanta;

constexpr int kListeners = 10000;

Document open_document(int number) {
  const std::string label = "webview-" + std::to_string(number);
  return Document::open({"http://orvanta.localhost", "http://orvanta.localhost/", true, label, label},
                        [](std::string) {});
}

// Listeners alternate between the kinds a page uses most: Any, its own window, another label.
EventTarget target_for(int listener, const std::string& own_label) {
  switch (listener % 3) {
    case 0: return EventTarget::any();
    case 1: return {EventTarget::Kind::Window, own_label};
    default: return {EventTarget::Kind::AnyLabel, "elsewhere"};
  }
}

struct Listening {
  EventRegistry registry;
  std::vector<Document> documents;

  Listening(int webviews, int of_the_name) {
    for (int number = 0; number < webviews; ++number) documents.push_back(open_document(number));
    for (int listener = 0; listener < kListeners; ++listener) {
      const Document& document = documents[listener % webviews];
      const std::string name = listener < of_the_name ? "tick" : "other-" + std::to_string(listener % 50);
      (void)registry.add(document, name, registry.next_event_id(),
                         target_for(listener, document.facts().window_label));
    }
  }
};

void collect(benchmark::State& state, Listening& listening, const Emission& emission) {
  std::size_t reached = 0;
  for (auto _ : state) {
    const auto deliveries = listening.registry.collect("tick", emission);
    for (const auto& delivery : deliveries) reached += delivery.ids.size();
    benchmark::DoNotOptimize(deliveries);
  }
  if (reached == 0) state.SkipWithError("the emission reached nobody");
}

void BM_EmitToEveryoneOneWebview(benchmark::State& state) {
  Listening listening(1, kListeners);
  collect(state, listening, Emission::everyone());
}

void BM_EmitToWindowHundredWebviews(benchmark::State& state) {
  Listening listening(100, kListeners);
  collect(state, listening, Emission::to_window("webview-7"));
}

void BM_EmitAmongOtherNames(benchmark::State& state) {
  Listening listening(100, 10);
  collect(state, listening, Emission::everyone());
}

}  // namespace

BENCHMARK(BM_EmitToEveryoneOneWebview)->Repetitions(15)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EmitToWindowHundredWebviews)->Repetitions(15)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EmitAmongOtherNames)->Repetitions(15)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
