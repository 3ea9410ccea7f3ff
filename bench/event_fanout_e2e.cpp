// Emission fan-out in real Chromium: the start page listens to three names with 1, 10 and 100
// listeners and times each `emit` from the call until the last of that name's listeners has run.
// The three sizes take turns within every round, so the machine's other work meets them alike.
// Prints the median time of each and the ratio of 100 listeners to 1 (goal: under 2).

#include <httplib.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <optional>
#include <thread>

#include <nlohmann/json.hpp>

#include "program_run.h"

namespace {

using namespace std::chrono_literals;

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

std::string replaced(std::string text, const std::string& marker, const std::string& value) {
  for (auto at = text.find(marker); at != std::string::npos; at = text.find(marker, at + value.size())) {
    text.replace(at, marker.size(), value);
  }
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  const int rounds = argc > 1 ? std::atoi(argv[1]) : 200;
  std::mutex mutex;
  std::condition_variable arrived;
  std::optional<nlohmann::json> results;
  httplib::Server server;
  server.Post("/result", [&](const httplib::Request& request, httplib::Response&) {
    std::lock_guard lock(mutex);
    results = nlohmann::json::parse(request.body, nullptr, false);
    arrived.notify_all();
  });
  const int port = server.bind_to_any_port("127.0.0.1");
  std::thread serving([&] { server.listen_after_bind(); });
  const std::string origin = "http://127.0.0.1:" + std::to_string(port);

  char pattern[] = "/tmp/orvanta-bench-events-XXXXXX";
  const std::filesystem::path home = ::mkdtemp(pattern);
  const nlohmann::json config = {
      {"remoteOrigin", origin},
      {"windows", {{{"url", "index.html"}}}},
      {"testScripts", {replaced(replaced(kFanOutScript, "%ORIGIN%", origin), "%ROUNDS%", std::to_string(rounds))}},
      {"browserArguments", {"--disable-features=LocalNetworkAccessChecks"}}};
  bool measured = false;
  {
    orvanta::e2e::ProgramRun program(ORVANTA_HARNESS_PROGRAM, {},
                                     {{"ORVANTA_HARNESS_CONFIG", config.dump()},
                                      {"HOME", home.string()},
                                      {"XDG_DATA_HOME", (home / "share").string()},
                                      {"XDG_CONFIG_HOME", (home / "config").string()}});
    std::unique_lock lock(mutex);
    measured = arrived.wait_for(lock, 300s, [&] { return results.has_value(); });
    lock.unlock();
    program.signal(SIGTERM);
    program.wait(20s);
    if (!measured) std::fprintf(stderr, "no results; the program said:\n%s\n", program.error_output().c_str());
  }
  server.stop();
  serving.join();
  std::filesystem::remove_all(home);
  if (!measured || !results->is_object()) return 1;

  const double one = (*results)["1"].get<double>();
  std::printf("emission fan-out in one web view (median of %d emits each, ms from emit to the last listener):\n",
              rounds);
  for (const char* size : {"1", "10", "100"}) {
    std::printf("  %3s listeners %8.3f ms\n", size, (*results)[size].get<double>());
  }
  std::printf("  ratio 100 / 1   %6.2f (goal < 2)\n", (*results)["100"].get<double>() / one);
  return 0;
}
