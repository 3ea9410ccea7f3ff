// One local content request, answered natively: path resolution, a fresh Brotli decode of the
// file, media type choice and the response headers. Goal: a median of 10 µs or less per request.
#include <benchmark/benchmark.h>

#include <string>

#include "bridge/local_content/local_content_scheme.h"

namespace {

void serve(benchmark::State& state, const std::string& path) {
  const orvanta::LocalContentHandler handler(orvanta::embedded_assets(), "https://app.orvanta.io");
  const orvanta::WebRequest request{"GET", "orvanta://localhost" + path, {}, {}};
  std::size_t bytes = 0;
  for (auto _ : state) {
    orvanta::WebResponse response = handler.handle(request);
    bytes += response.body.size();
    benchmark::DoNotOptimize(response);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
}

void BM_ServeIndexHtml(benchmark::State& state) {
  serve(state, "/index.html");
}
void BM_ServeMainJs(benchmark::State& state) {
  serve(state, "/main.js");
}
void BM_ServeRoot(benchmark::State& state) {
  serve(state, "/");
}
void BM_ServeFallback(benchmark::State& state) {
  serve(state, "/no/such/file");
}

}  // namespace

BENCHMARK(BM_ServeIndexHtml)
    ->Repetitions(15)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ServeMainJs)
    ->Repetitions(15)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ServeRoot)->Repetitions(15)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ServeFallback)
    ->Repetitions(15)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
