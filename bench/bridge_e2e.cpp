// The bridge in real Chromium against the engine's own floors, measured in one run:
//   - sequential invoke("greet") round trips per second over the request channel, against a page
//     that POSTs to an intercepted URL answered directly with no bridge logic;
//   - the same with 16 invocations in flight;
//   - sequential round trips over the message channel, against a bare binding answered by a
//     script evaluation;
//   - an 8 MiB JSON answer (the greeting of an 8 MiB name, so 8 MiB go up and come back) against
//     a raw fetch that sends and receives the same amounts.
// The floors run in a Chromium of their own with the same flags, driven over the same DevTools
// pipe code; the bridge runs through the program's real start-up path.

#include <httplib.h>
#include <signal.h>
#include <unistd.h>

#include <asio/io_context.hpp>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <thread>

#include "demo_site.h"
#include "platform/linux/browser_process.h"
#include "platform/linux/devtools_connection.h"
#include "program_run.h"
#include "support/base64.h"

namespace {

using namespace std::chrono_literals;
using orvanta::linux_backend::BrowserProcess;
using orvanta::linux_backend::DevToolsConnection;
using orvanta::linux_backend::DevToolsReply;

constexpr int kRoundTrips = 400;

// Measures in the page: each function resolves to round trips per second (or MB/s).
constexpr const char* kMeasureHelpers = R"(
async function rate(call, count) {
  for (let i = 0; i < 20; i++) await call(i);
  const start = performance.now();
  for (let i = 0; i < count; i++) await call(i);
  return count / ((performance.now() - start) / 1000);
}
async function rateInFlight(call, count, width) {
  for (let i = 0; i < 20; i++) await call(i);
  const start = performance.now();
  let next = 0;
  const lane = async () => { while (next < count) { next++; await call(next); } };
  await Promise.all(Array.from({ length: width }, lane));
  return count / ((performance.now() - start) / 1000);
}
async function megabytesPerSecond(call, bytes) {
  await call();
  const start = performance.now();
  await call();
  return bytes / 1048576 / ((performance.now() - start) / 1000);
}
function report(origin, results) {
  return fetch(origin + "/demo/checkin", { method: "POST", mode: "no-cors", body: JSON.stringify(results) });
}
)";

class Results {
 public:
  void put(nlohmann::json value) {
    std::lock_guard lock(mutex_);
    values_.push_back(std::move(value));
    arrived_.notify_all();
  }
  std::optional<nlohmann::json> take(std::chrono::seconds timeout) {
    std::unique_lock lock(mutex_);
    if (!arrived_.wait_for(lock, timeout, [&] { return !values_.empty(); })) return std::nullopt;
    auto value = values_.front();
    values_.erase(values_.begin());
    return value;
  }

 private:
  std::mutex mutex_;
  std::condition_variable arrived_;
  std::vector<nlohmann::json> values_;
};

std::string fresh_folder(const char* tag) {
  char pattern[64];
  std::snprintf(pattern, sizeof pattern, "/tmp/orvanta-bench-%s-XXXXXX", tag);
  return ::mkdtemp(pattern);
}

std::vector<std::string> engine_flags(const std::string& profile) {
  std::vector<std::string> flags = {"--remote-debugging-pipe", "--no-first-run",
                                    "--no-default-browser-check", "--disable-background-networking",
                                    "--disable-component-update", "--disable-sync", "--headless",
                                    "--disable-gpu", "--user-data-dir=" + profile};
  if (::geteuid() == 0) flags.push_back("--no-sandbox");
  return flags;
}

// The engine with no bridge at all: intercepted requests are answered at once, the binding by one
// script evaluation.
std::optional<nlohmann::json> measure_floor(const std::string& origin, Results& results) {
  const auto chromium = orvanta::linux_backend::find_chromium(std::getenv("PATH") ? std::getenv("PATH") : "");
  const std::string profile = fresh_folder("floor");
  auto flags = engine_flags(profile);
  flags.push_back("--app=data:text/html,floor");
  auto browser = BrowserProcess::spawn(*chromium, flags);
  if (!browser) return std::nullopt;
  asio::io_context io;
  DevToolsConnection devtools(io, browser.value()->take_command_fd(), browser.value()->take_event_fd());
  std::string session;
  const std::string big(8 * 1024 * 1024, 'x');
  const std::string big_base64 =
      orvanta::base64_encode({reinterpret_cast<const std::uint8_t*>(big.data()), big.size()});
  devtools.set_event_handler([&](const nlohmann::json& event) {
    const std::string method = event.value("method", "");
    const auto& params = event.contains("params") ? event["params"] : nlohmann::json::object();
    if (method == "Target.targetCreated" && session.empty() &&
        params["targetInfo"].value("type", "") == "page") {
      devtools.send("Target.attachToTarget", {{"targetId", params["targetInfo"]["targetId"]}, {"flatten", true}},
                    {}, [&](const DevToolsReply& reply) {
                      session = reply.result.value("sessionId", "");
                      devtools.send("Runtime.enable", nlohmann::json::object(), session);
                      devtools.send("Runtime.addBinding", {{"name", "floorBinding"}}, session);
                      devtools.send("Fetch.enable", {{"patterns", {{{"urlPattern", "http://floor.localhost/*"}}}}}, session);
                      devtools.send("Page.navigate", {{"url", origin + "/floor.html"}}, session);
                    });
    } else if (method == "Fetch.requestPaused") {
      const bool large = params["request"].value("url", "").find("/big") != std::string::npos;
      devtools.send("Fetch.fulfillRequest",
                    {{"requestId", params["requestId"]},
                     {"responseCode", 200},
                     {"responseHeaders", {{{"name", "Access-Control-Allow-Origin"}, {"value", "*"}},
                                          {{"name", "Access-Control-Allow-Headers"}, {"value", "*"}},
                                          {{"name", "Content-Type"}, {"value", "application/json"}}}},
                     {"body", large ? big_base64 : std::string("Im9rIg==")}},
                    event.value("sessionId", ""));
    } else if (method == "Runtime.bindingCalled") {
      devtools.send("Runtime.evaluate",
                    {{"expression", "window.floorAnswer()"}, {"contextId", params["executionContextId"]}},
                    event.value("sessionId", ""));
    }
  });
  devtools.start();
  devtools.send("Target.setDiscoverTargets", {{"discover", true}});
  std::optional<nlohmann::json> measured;
  std::thread waiter([&] {
    measured = results.take(120s);
    io.stop();
  });
  io.run();
  waiter.join();
  browser.value().reset();
  std::filesystem::remove_all(profile);
  return measured;
}

std::optional<nlohmann::json> measure_bridge(const std::string& origin, const std::string& page,
                                             Results& results) {
  const std::string home = fresh_folder("bridge");
  const nlohmann::json config = {{"remoteOrigin", origin}, {"windows", {{{"url", origin + page}}}}};
  orvanta::e2e::ProgramRun program(ORVANTA_HARNESS_PROGRAM, {},
                                   {{"ORVANTA_HARNESS_CONFIG", config.dump()},
                                    {"HOME", home},
                                    {"XDG_DATA_HOME", home + "/share"}});
  auto measured = results.take(180s);
  if (!measured) std::fprintf(stderr, "%s\n", program.error_output().c_str());
  program.signal(SIGTERM);
  program.wait(20s);
  std::filesystem::remove_all(home);
  return measured;
}

}  // namespace

int main() {
  Results results;
  httplib::Server server;
  orvanta::demo::mount_demo_site(server, ORVANTA_DEMO_DIR, [&](const nlohmann::json& report) {
    results.put(report);
    return nlohmann::json::object();
  });
  const int port = server.bind_to_any_port("127.0.0.1");
  const std::string origin = "http://127.0.0.1:" + std::to_string(port);
  const std::string helpers = kMeasureHelpers;
  const std::string count = std::to_string(kRoundTrips);

  const std::string floor_page = helpers + R"(
window.floorAnswer = () => { const done = window.floorPending; window.floorPending = null; done(); };
const post = () => fetch("http://floor.localhost/x", { method: "POST", body: "{}",
    headers: { "Content-Type": "application/json", "X-Floor": "1" } }).then((r) => r.json());
const bind = () => new Promise((resolve) => { window.floorPending = resolve; floorBinding("{}"); });
addEventListener("load", async () => {
  const results = {};
  results.fetch = await rate(post, )" + count + R"();
  results.fetch16 = await rateInFlight(post, )" + count + R"(, 16);
  results.binding = await rate(bind, )" + count + R"();
  const body = JSON.stringify({ name: "x".repeat(8388608 - 45) });
  results.big = await megabytesPerSecond(() => fetch("http://floor.localhost/big", {
      method: "POST", body, headers: { "Content-Type": "application/json" } }).then((r) => r.text()), 8388608);
  await report(")" + origin + R"(", results);
});)";
  const std::string bridge_page = helpers + R"(
const invoke = (...args) => window.__ORVANTA__.core.invoke(...args);
const greet = () => invoke("greet", { name: "bench" });
const bigName = "x".repeat(8388608 - 45);
addEventListener("load", async () => {
  const results = {};
  results.fetch = await rate(greet, )" + count + R"();
  results.fetch16 = await rateInFlight(greet, )" + count + R"(, 16);
  results.big = await megabytesPerSecond(() => invoke("greet", { name: bigName }), 8388608);
  await report(")" + origin + R"(", results);
});)";
  // The same page with the request channel refused by its policy: everything goes by message.
  const std::string message_page = helpers + R"(
const greet = () => window.__ORVANTA__.core.invoke("greet", { name: "bench" });
addEventListener("load", async () => {
  await report(")" + origin + R"(", { binding: await rate(greet, )" + count + R"() });
});)";
  const auto serve = [&](const std::string& path, const std::string& script, const char* csp) {
    const std::string html = "<!doctype html><title>bench</title><script>" + script + "</script>";
    server.Get(path, [html, csp](const httplib::Request&, httplib::Response& response) {
      if (csp) response.set_header("Content-Security-Policy", csp);
      response.set_content(html, "text/html");
    });
  };
  serve("/floor.html", floor_page, nullptr);
  serve("/bridge.html", bridge_page, nullptr);
  serve("/message.html", message_page, "connect-src 'self'");
  std::thread serving([&] { server.listen_after_bind(); });

  const auto floor = measure_floor(origin, results);
  const auto bridge = measure_bridge(origin, "/bridge.html", results);
  const auto message = measure_bridge(origin, "/message.html", results);
  server.stop();
  serving.join();
  if (!floor || !bridge || !message) {
    std::fprintf(stderr, "a measurement did not finish\n");
    return 1;
  }
  const auto line = [](const char* what, double bridge_value, double floor_value, const char* unit,
                       const char* goal) {
    std::printf("  %-34s %9.1f %s  floor %9.1f  ratio %.2f (goal %s)\n", what, bridge_value, unit,
                floor_value, bridge_value / floor_value, goal);
  };
  std::printf("bridge against the engine's floors (%d round trips each):\n", kRoundTrips);
  line("request channel, sequential", (*bridge)["fetch"], (*floor)["fetch"], "/s", ">= 0.90");
  line("request channel, 16 in flight", (*bridge)["fetch16"], (*floor)["fetch16"], "/s", "-");
  line("message channel, sequential", (*message)["binding"], (*floor)["binding"], "/s", ">= 0.90");
  line("8 MiB up, 8 MiB JSON answer back", (*bridge)["big"], (*floor)["big"], "MB/s", ">= 0.7");
  return 0;
}
