// Emission fan-out in real Chromium: the start page listens to three names with 1, 10 and 100
// listeners and times each `emit` from the call until the last of that name's listeners has run.
// The three sizes take turns within every round, so the machine's other work meets them alike.
// Prints the median time of each and the ratio of 100 listeners to 1 (goal: under 2).

#include <cstdio>
#include <cstdlib>

#include "start_page_measurement.h"

namespace {

constexpr const char* kFanOutScript = R"(
if (location.hostname === "orvanta.localhost" && window === top) addEventListener("load", async () => {
  const events = window.__ORVANTA__.event;
  const sizes = [1, 10, 100];
  const waiting = {};
  for (const size of sizes) {
    waiting[size] = { left: 0, done: null };
    for (let i = 0; i < size; i++) {
      await events.listen("fan-" + size, () => {
        const wait = waiting[size];
        if (--wait.left === 0) wait.done();
      });
    }
  }
  const times = { 1: [], 10: [], 100: [] };
  for (let round = 0; round < %ROUNDS% + 20; round++) {
    for (const size of round % 2 ? sizes : [...sizes].reverse()) {
      const start = performance.now();
      await new Promise((resolve) => {
        waiting[size].left = size;
        waiting[size].done = resolve;
        events.emit("fan-" + size, round);
      });
      if (round >= 20) times[size].push(performance.now() - start);
    }
  }
  const median = (values) => values.sort((a, b) => a - b)[values.length >> 1];
  const results = {};
  for (const size of sizes) results[size] = median(times[size]);
  await fetch("%ORIGIN%/result", { method: "POST", mode: "no-cors", body: JSON.stringify(results) });
});)";

}  // namespace

int main(int argc, char** argv) {
  using orvanta::bench::replaced;
  const int rounds = argc > 1 ? std::atoi(argv[1]) : 200;
  const auto results =
      orvanta::bench::measure_on_start_page(replaced(kFanOutScript, "%ROUNDS%", std::to_string(rounds)));
  if (!results) return 1;

  const double one = (*results)["1"].get<double>();
  std::printf("emission fan-out in one web view (median of %d emits each, ms from emit to the last listener):\n",
              rounds);
  for (const char* size : {"1", "10", "100"}) {
    std::printf("  %3s listeners %8.3f ms\n", size, (*results)[size].get<double>());
  }
  std::printf("  ratio 100 / 1   %6.2f (goal < 2)\n", (*results)["100"].get<double>() / one);
  return 0;
}
