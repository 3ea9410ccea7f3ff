// The bridge in real Chromium against the engine's own floors:
//   - sequential invoke("greet") round trips per second over the request channel, against a page
//     that POSTs to an intercepted URL answered directly with no bridge logic;
//   - the same with 16 invocations in flight;
//   - sequential round trips over the message channel, against a bare binding that sends the
//     bridge's message text and is answered by the bridge's answer script (no bridge logic);
//     beside it, for information, the bridge and that binding against a bare binding that sends
//     "{}" and is answered by a script evaluation, which shows what the texts themselves cost the
//     engine;
//   - an 8 MiB JSON answer (the greeting of an 8 MiB name, so 8 MiB go up and come back) against
//     a raw fetch that sends and receives the same amounts;
//   - 8 MiB of JSON text and 8 MiB of bytes sent by a command through a Channel, against a raw
//     fetch of the same amount;
//   - sequential window queries (inner_size, is_maximized) from the local start page, against
//     invoke("greet") from the same page over the same channel;
//   - the image group from the local start page: from_bytes of the product's 66,309-byte icon PNG
//     against a POST of the same bytes to an intercepted URL, and rgba of its 262,144 bytes against
//     a fetch of as many from one.
// The floors run in a Chromium of their own with the same flags, driven over the same DevTools
// pipe code; the bridge runs through the program's real start-up path.
//
// Where the build has the WebKitGTK program, its lines follow, against that engine's floors
// (webkitgtk_handler_floor: a bare web view with a bare reply-carrying script message handler and
// a bare custom scheme, both answering at once): the request channel sequential and 16 in flight
// against the bare scheme, the message channel against the bare handler, 8 MiB up and back over
// each, and 8 MiB through a Channel against the bare scheme sending as much. The WebKitGTK windows
// are drawn on a display of their own. All the browsers stay up
// and their pages take turns: every measurement runs in rounds, the floor and the bridge back to
// back in alternating order, so that both meet the same load on a shared machine. The figures are
// medians over the rounds; the ratio is the median of the rounds' own ratios.

#include <httplib.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <asio/io_context.hpp>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <map>
#include <set>
#include <string_view>
#include <mutex>
#include <thread>

#include "platform/engine/chromium/browser_process.h"
#include "platform/engine/chromium/devtools_connection.h"
#include "bench_figures.h"
#include "program_run.h"
#include "support/base64.h"
#include "virtual_display.h"
#include "webkitgtk_run.h"

namespace {

using orvanta::bench::file_bytes;
using orvanta::bench::fresh_folder;
using orvanta::bench::median;

using namespace std::chrono_literals;
using orvanta::linux_backend::BrowserProcess;
using orvanta::linux_backend::DevToolsConnection;
using orvanta::linux_backend::DevToolsReply;

// WebKit's clock ticks in whole milliseconds, as long as a few of its fastest round trips: its
// pages time more calls in each batch, and take more round trips.
constexpr int kRoundTrips = 400, kBatch = 20;
constexpr int kWebKitGtkRoundTrips = 2000, kWebKitGtkBatch = 100;

// Measures in the page: each function resolves to round trips per second (or MB/s). Sequential
// rates are the median of batches of calls (20 unless the page sets benchBatch), so that a burst of
// other work on the machine does not decide the figure. A page asks for its next measurement and waits until it is its turn;
// "done" ends it.
constexpr const char* kMeasureHelpers = R"(
const batch = globalThis.benchBatch || 20;
async function batchedRate(call, timeBatch, count) {
  for (let i = 0; i < batch; i++) await call(i);
  const batches = [];
  for (let done = 0; done < count; done += batch) batches.push(batch / ((await timeBatch(done)) / 1000));
  batches.sort((a, b) => a - b);
  return batches[batches.length >> 1];
}
function rate(call, count) {
  return batchedRate(call, async (done) => {
    const start = performance.now();
    for (let i = 0; i < batch; i++) await call(done + i);
    return performance.now() - start;
  }, count);
}
async function rateInFlight(call, count, width) {
  for (let i = 0; i < batch; i++) await call(i);
  const start = performance.now();
  let next = 0;
  const lane = async () => { while (next < count) { next++; await call(next); } };
  await Promise.all(Array.from({ length: width }, lane));
  return count / ((performance.now() - start) / 1000);
}
// The same, for calls that time only a part of what they do and resolve to that time in ms.
function timedRate(call, count) {
  return batchedRate(call, async (done) => {
    let spent = 0;
    for (let i = 0; i < batch; i++) spent += await call(done + i);
    return spent;
  }, count);
}
async function megabytesPerSecond(call, bytes) {
  await call();
  const start = performance.now();
  await call();
  return bytes / 1048576 / ((performance.now() - start) / 1000);
}
// A page served by the controller's server asks it by path; the local start page by its address.
async function takeTurns(page, measures) {
  const base = globalThis.benchBase || "";
  for (;;) {
    const turn = await fetch(base + "/bench/turn?page=" + page, { method: "POST" });
    const what = await turn.text();
    if (what === "done") return;
    const value = await measures[what]();
    await fetch(base + "/bench/result", { method: "POST", body: JSON.stringify({ page, what, value }) });
  }
}
)";

// What the controller hands to the pages, one measurement at a time.
class Turns {
 public:
  // Called by the server for a page's request; blocks until the page has something to do.
  std::string next_for(const std::string& page) {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return finished_ || given_.contains(page); });
    const auto found = given_.find(page);
    if (found == given_.end()) return "done";
    std::string what = found->second;
    given_.erase(found);
    return what;
  }
  void give(const std::string& page, const std::string& what) {
    std::lock_guard lock(mutex_);
    given_[page] = what;
    changed_.notify_all();
  }
  void finish() {
    std::lock_guard lock(mutex_);
    finished_ = true;
    changed_.notify_all();
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  std::map<std::string, std::string> given_;
  bool finished_ = false;
};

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

std::vector<std::string> engine_flags(const std::string& profile) {
  std::vector<std::string> flags = {"--remote-debugging-pipe", "--no-first-run",
                                    "--no-default-browser-check", "--disable-background-networking",
                                    "--disable-component-update", "--disable-sync", "--headless",
                                    "--disable-gpu", "--user-data-dir=" + profile};
  if (::geteuid() == 0) flags.push_back("--no-sandbox");
  return flags;
}

// The engine with no bridge at all: intercepted requests are answered at once, the binding by one
// script evaluation. Every answer names its call, as any answer that settles one call of many must,
// so the engine compiles each one afresh instead of reusing the last. Runs on a thread of its own
// until it is destroyed.
class FloorBrowser {
 public:
  bool start(const std::string& page_url) {
    const char* path = std::getenv("PATH");
    const auto chromium = orvanta::linux_backend::find_chromium(path ? path : "");
    if (!chromium) return false;
    auto flags = engine_flags(profile_);
    flags.push_back("--app=data:text/html,floor");
    auto browser = BrowserProcess::spawn(*chromium, flags);
    if (!browser) return false;
    browser_ = std::move(browser).value();
    devtools_ = std::make_unique<DevToolsConnection>(io_, browser_->take_command_fd(),
                                                     browser_->take_event_fd());
    devtools_->set_event_handler([this, page_url](const nlohmann::json& event) { handle(event, page_url); });
    devtools_->start();
    devtools_->send("Target.setDiscoverTargets", {{"discover", true}});
    thread_ = std::thread([this] { io_.run(); });
    return true;
  }

  ~FloorBrowser() {
    io_.stop();
    if (thread_.joinable()) thread_.join();
    browser_.reset();
    devtools_.reset();
    std::filesystem::remove_all(profile_);
  }

 private:
  void handle(const nlohmann::json& event, const std::string& page_url) {
    static const nlohmann::json kNoParams = nlohmann::json::object();
    const std::string method = event.value("method", "");
    const auto found = event.find("params");
    const nlohmann::json& params = found != event.end() ? *found : kNoParams;
    if (method == "Target.targetCreated" && session_.empty() &&
        params["targetInfo"].value("type", "") == "page") {
      devtools_->send("Target.attachToTarget", {{"targetId", params["targetInfo"]["targetId"]}, {"flatten", true}},
                      {}, [this, page_url](const DevToolsReply& reply) {
                        session_ = reply.result.value("sessionId", "");
                        devtools_->send("Runtime.enable", nlohmann::json::object(), session_);
                        devtools_->send("Runtime.addBinding", {{"name", "floorBinding"}}, session_);
                        devtools_->send("Runtime.addBinding", {{"name", "floorTextsBinding"}}, session_);
                        devtools_->send("Fetch.enable", {{"patterns", {{{"urlPattern", "http://floor.localhost/*"}}}}}, session_);
                        devtools_->send("Page.navigate", {{"url", page_url}}, session_);
                      });
    } else if (method == "Fetch.requestPaused") {
      const std::string url = params["request"].value("url", "");
      const bool large = url.find("/big") != std::string::npos;
      const bool pixels = url.find("/rgba") != std::string::npos;
      devtools_->send("Fetch.fulfillRequest",
                      {{"requestId", params["requestId"]},
                       {"responseCode", 200},
                       {"responseHeaders", {{{"name", "Access-Control-Allow-Origin"}, {"value", "*"}},
                                            {{"name", "Access-Control-Allow-Headers"}, {"value", "*"}},
                                            {{"name", "Content-Type"}, {"value", "application/json"}}}}},
                      orvanta::linux_backend::Base64Field{
                          "body", large ? big_base64_ : pixels ? rgba_base64_ : std::string("Im9rIg==")},
                      event.value("sessionId", ""));
    } else if (method == "Runtime.bindingCalled") {
      std::string answer = "window.floorAnswer(" + std::to_string(++answers_) + ")";
      if (params.value("name", "") == "floorTextsBinding") answer = texts_answer(params.value("payload", ""));
      devtools_->send("Runtime.evaluate", {{"expression", answer}, {"contextId", params["executionContextId"]}},
                      event.value("sessionId", ""));
    }
  }

  // The bridge's answer to a greeting, for the callback the message names.
  static std::string texts_answer(const std::string& message) {
    const auto parsed = nlohmann::json::parse(message, nullptr, false);
    const auto callback = parsed.is_object() ? parsed.value("callback", 0u) : 0u;
    return "window.floorTexts.runCallback(" + std::to_string(callback) +
           ", \"Hello, bench! You've been greeted from C++!\")";
  }

  const std::string profile_ = fresh_folder("floor");
  const std::string big_base64_ = orvanta::base64_encode(std::vector<std::uint8_t>(8 * 1024 * 1024, 'x'));
  const std::string rgba_base64_ = orvanta::base64_encode(std::vector<std::uint8_t>(262'144, 0x7f));
  asio::io_context io_;
  std::unique_ptr<BrowserProcess> browser_;
  std::unique_ptr<DevToolsConnection> devtools_;
  std::string session_;
  unsigned long answers_ = 0;
  std::thread thread_;
};

// The program through its real start-up path, showing one page.
struct BridgeProgram {
  BridgeProgram(const std::string& origin, const std::string& page)
      : BridgeProgram(nlohmann::json{{"remoteOrigin", origin}, {"windows", {{{"url", origin + page}}}}}) {}
  explicit BridgeProgram(const nlohmann::json& config)
      : home(fresh_folder("bridge")),
        program(ORVANTA_HARNESS_PROGRAM, {},
                {{"ORVANTA_HARNESS_CONFIG", config.dump()}, {"HOME", home}, {"XDG_DATA_HOME", home + "/share"}}) {}
  ~BridgeProgram() {
    program.signal(SIGTERM);
    program.wait(20s);
    std::filesystem::remove_all(home);
  }
  std::string home;
  orvanta::e2e::ProgramRun program;
};

struct Line {
  const char* backend;      // "chromium" or "webkitgtk"
  const char* label;
  const char* measure;      // the same name on the floor page and on the bridge's page
  const char* bridge_page;  // "bridge" or "message"
  const char* unit;
  const char* goal;
  // The short sequential lines meet the machine's other work most: they get more rounds, so that
  // one disturbed round moves the median less.
  int rounds;
  // What the line is measured against: the engine's floor unless it names another page and measure.
  const char* floor_page = "floor";
  const char* floor_measure = nullptr;
};

constexpr Line kLines[] = {
    {"chromium", "request channel, sequential", "fetch", "bridge", "/s", ">= 0.90", 9},
    {"chromium", "request channel, 16 in flight", "fetch16", "bridge", "/s", "-", 5},
    // The message channel's goal sits close to its floor, where one round's ratio swings by a
    // quarter on a shared machine: its lines get the most rounds.
    {"chromium", "message channel, sequential", "binding", "message", "/s", ">= 0.95", 31, "floor", "bindingTexts"},
    {"chromium", "  message channel against \"{}\"", "binding", "message", "/s", "-", 31, "floor", "binding"},
    {"chromium", "  bare binding, the bridge's texts", "bindingTexts", "floor", "/s", "-", 31, "floor", "binding"},
    {"chromium", "8 MiB up, 8 MiB JSON answer back", "big", "bridge", "MB/s", ">= 0.7", 5},
    {"chromium", "8 MiB JSON through a Channel", "down", "bridge", "MB/s", ">= 0.7", 5},
    {"chromium", "8 MiB bytes through a Channel", "downBytes", "bridge", "MB/s", ">= 0.7", 5},
    // A query may take at most 1.3 times as long as a greeting: a rate of at least 1 / 1.3 of it.
    {"chromium", "window inner_size against greet", "innerSize", "local", "/s", ">= 0.77", 9, "local", "greet"},
    {"chromium", "window is_maximized against greet", "isMaximized", "local", "/s", ">= 0.77", 9, "local", "greet"},
    {"chromium", "image from_bytes of the icon PNG", "fromBytes", "local", "/s", ">= 0.7", 9, "floor", "sendIcon"},
    {"chromium", "image rgba of its 262,144 bytes", "rgba", "local", "/s", ">= 0.7", 9, "floor", "receiveRgba"},
    {"webkitgtk", "request channel, sequential", "fetch", "wkbridge", "/s", ">= 0.90", 9, "wkfloor"},
    {"webkitgtk", "  bare scheme, the bridge's texts", "fetchTexts", "wkfloor", "/s", "-", 9, "wkfloor", "fetch"},
    {"webkitgtk", "request channel, 16 in flight", "fetch16", "wkbridge", "/s", "-", 5, "wkfloor"},
    {"webkitgtk", "message channel, sequential", "binding", "wkmessage", "/s", ">= 0.90", 15, "wkfloor"},
    {"webkitgtk", "  bare handler, the bridge's texts", "bindingTexts", "wkfloor", "/s", "-", 15, "wkfloor", "binding"},
    {"webkitgtk", "  bare extension port, replies", "extensionPort", "wkfloor", "/s", "-", 15, "wkfloor", "binding"},
    {"webkitgtk", "8 MiB up and back, request channel", "big", "wkbridge", "MB/s", ">= 0.7", 5, "wkfloor"},
    {"webkitgtk", "8 MiB up and back, message channel", "bigMessage", "wkmessage", "MB/s", ">= 0.7", 5, "wkfloor"},
    {"webkitgtk", "8 MiB JSON through a Channel", "down", "wkbridge", "MB/s", ">= 0.7", 5, "wkfloor"},
    {"webkitgtk", "8 MiB bytes through a Channel", "downBytes", "wkbridge", "MB/s", ">= 0.7", 5, "wkfloor"},
};

bool is_backend(const std::string& name) { return name == "chromium" || name == "webkitgtk"; }

// The image lines move larger bodies and take fewer round trips.
constexpr int kImageRoundTrips = 100;

}  // namespace

#ifdef ORVANTA_WEBKITGTK_HARNESS_PROGRAM
constexpr bool kHasWebKitGtk = true;
#else
constexpr bool kHasWebKitGtk = false;
#endif

// With arguments, only the lines whose measures or backends they name run, e.g.
// "bridge_bench binding", "bridge_bench webkitgtk" or "bridge_bench webkitgtk big".
int main(int argc, char** argv) {
  std::vector<std::string> measures, backends;
  for (int i = 1; i < argc; ++i) (is_backend(argv[i]) ? backends : measures).push_back(argv[i]);
  const auto named = [](const std::vector<std::string>& names, const char* name) {
    return names.empty() || std::find(names.begin(), names.end(), name) != names.end();
  };
  if (!kHasWebKitGtk && named(backends, "webkitgtk") && !backends.empty()) {
    std::fprintf(stderr, "this build has no WebKitGTK program\n");
    return 1;
  }
  const auto chosen = [&](const Line& line) {
    if (!kHasWebKitGtk && std::string_view(line.backend) == "webkitgtk") return false;
    return named(backends, line.backend) && named(measures, line.measure);
  };
  // Only the browsers and programs that the chosen lines measure in are started.
  std::set<std::string> pages;
  for (const Line& line : kLines) {
    if (!chosen(line)) continue;
    pages.insert(line.bridge_page);
    pages.insert(line.floor_page);
  }
  Results results;
  Turns turns;
  httplib::Server server;
  // Every page holds a request open while it waits for its turn.
  server.new_task_queue = [] { return new httplib::ThreadPool(32); };
  // The local start page asks from its own origin.
  server.Post("/bench/turn", [&](const httplib::Request& request, httplib::Response& response) {
    response.set_header("Access-Control-Allow-Origin", "*");
    response.set_content(turns.next_for(request.get_param_value("page")), "text/plain");
  });
  server.Post("/bench/result", [&](const httplib::Request& request, httplib::Response& response) {
    response.set_header("Access-Control-Allow-Origin", "*");
    results.put(nlohmann::json::parse(request.body, nullptr, false));
  });
  const int port = server.bind_to_any_port("127.0.0.1");
  const std::string origin = "http://127.0.0.1:" + std::to_string(port);
  const std::string helpers = kMeasureHelpers;
  const std::string count = std::to_string(kRoundTrips);

  const std::string image_count = std::to_string(kImageRoundTrips);
  const std::string floor_page = helpers + R"(
const icon = fetch("/icon.png").then((r) => r.arrayBuffer()).then((bytes) => new Uint8Array(bytes));
const sendIcon = async () => fetch("http://floor.localhost/sink", { method: "POST", body: await icon,
    headers: { "Content-Type": "application/octet-stream" } }).then((r) => r.text());
const receiveRgba = () => fetch("http://floor.localhost/rgba", { method: "POST", body: "{}",
    headers: { "Content-Type": "application/json" } }).then((r) => r.arrayBuffer());
window.floorAnswer = () => { const done = window.floorPending; window.floorPending = null; done(); };
const post = () => fetch("http://floor.localhost/x", { method: "POST", body: "{}",
    headers: { "Content-Type": "application/json", "X-Floor": "1" } }).then((r) => r.json());
const bind = () => new Promise((resolve) => { window.floorPending = resolve; floorBinding("{}"); });
// The bridge's message for a greeting, key and all, and a callback table as small as the bridge's.
const textsCallbacks = new Map();
window.floorTexts = { runCallback: (id, data) => textsCallbacks.get(id)(data) };
const bindTexts = () => new Promise((resolve) => {
  const callback = (Math.random() * 2 ** 32) >>> 0;
  textsCallbacks.set(callback, (data) => { textsCallbacks.delete(callback); resolve(data); });
  floorTextsBinding(JSON.stringify({ cmd: "greet", callback, error: 2718281828, payload: { name: "bench" },
    options: { customProtocolIpcBlocked: true }, __ORVANTA_INVOKE_KEY__: "0123456789abcdef0123456789abcdef" }));
});
const body = JSON.stringify({ name: "x".repeat(8388608 - 45) });
addEventListener("load", () => takeTurns("floor", {
  fetch: () => rate(post, benchCount),
  fetch16: () => rateInFlight(post, benchCount, 16),
  binding: () => rate(bind, benchCount),
  bindingTexts: () => rate(bindTexts, benchCount),
  big: () => megabytesPerSecond(() => fetch("http://floor.localhost/big", {
      method: "POST", body, headers: { "Content-Type": "application/json" } }).then((r) => r.text()), 8388608),
  down: () => megabytesPerSecond(() => fetchBig().then((r) => r.text()), 8388608),
  downBytes: () => megabytesPerSecond(() => fetchBig().then((r) => r.arrayBuffer()), 8388608),
  sendIcon: () => rate(sendIcon, )" + image_count + R"(),
  receiveRgba: () => rate(receiveRgba, )" + image_count + R"(),
}));
const fetchBig = () => fetch("http://floor.localhost/big", { method: "POST", body: "{}",
    headers: { "Content-Type": "application/json" } });)";
  const std::string bridge_page = helpers + R"(
const invoke = (...args) => window.__ORVANTA__.core.invoke(...args);
const greet = () => invoke("greet", { name: "bench" });
const bigName = "x".repeat(8388608 - 45);
addEventListener("load", () => takeTurns(benchPage, {
  fetch: () => rate(greet, benchCount),
  fetch16: () => rateInFlight(greet, benchCount, 16),
  big: () => megabytesPerSecond(() => invoke("greet", { name: bigName }), 8388608),
  down: () => megabytesPerSecond(() => channelAnswer("json"), 8388608),
  downBytes: () => megabytesPerSecond(() => channelAnswer("bytes"), 8388608),
}));
// The test program's command sends one message of that many bytes through the channel; the
// call settles when the message has arrived.
const channelAnswer = (kind) => new Promise((resolve, reject) => {
  const channel = new window.__ORVANTA__.core.Channel(() => resolve());
  invoke("harness_channel_answer", { channel, kind, size: 8388608 }).catch(reject);
});)";
  // The same bridge with the request channel refused by the page's policy: everything goes by
  // message.
  const std::string message_page = helpers + R"(
const greet = () => window.__ORVANTA__.core.invoke("greet", { name: "bench" });
const bigName = "x".repeat(8388608 - 45);
addEventListener("load", () => takeTurns(benchPage, {
  binding: () => rate(greet, benchCount),
  bigMessage: () => megabytesPerSecond(() => window.__ORVANTA__.core.invoke("greet", { name: bigName }), 8388608),
}));)";
  // The WebKitGTK floor: the bare scheme and the bare message handler of webkitgtk_handler_floor.
  const std::string webkitgtk_floor_page = helpers + R"(
const handler = window.webkit.messageHandlers.floor;
const post = () => fetch("floor://localhost/x", { method: "POST", body: "{}",
    headers: { "Content-Type": "application/json", "X-Floor": "1" } }).then((r) => r.json());
const message = () => handler.postMessage("{}");
// The bridge's request for a greeting, headers and all, read as the bridge reads its answer.
let textsCall = 0;
const postTexts = () => fetch("floor://localhost/texts", { method: "POST", body: JSON.stringify({ name: "bench" }),
    headers: { "content-type": "application/json", "orvanta-callback": String(++textsCall),
               "orvanta-error": "2718281828", "orvanta-invoke-key": "0123456789abcdef0123456789abcdef" } })
  .then((r) => { if (r.headers.get("orvanta-response") !== "ok") throw new Error("no outcome"); return r.json(); });
// The bridge's message for a greeting, key and all, and a callback table as small as the bridge's.
const textsCallbacks = new Map();
window.floorTexts = { runCallback: (id, data) => textsCallbacks.get(id)(data) };
const messageTexts = () => new Promise((resolve) => {
  const callback = (Math.random() * 2 ** 32) >>> 0;
  textsCallbacks.set(callback, (data) => { textsCallbacks.delete(callback); resolve(data); });
  window.webkit.messageHandlers.floorTexts.postMessage(JSON.stringify({ cmd: "greet", callback,
    error: 2718281828, payload: { name: "bench" }, options: { customProtocolIpcBlocked: true },
    __ORVANTA_INVOKE_KEY__: "0123456789abcdef0123456789abcdef" }));
});
const body = JSON.stringify({ name: "x".repeat(8388608 - 45) });
const fetchBig = (sent) => fetch("floor://localhost/big", { method: "POST", body: sent,
    headers: { "Content-Type": "application/json" } });
addEventListener("load", () => takeTurns(benchPage, {
  fetch: () => rate(post, benchCount),
  fetchTexts: () => rate(postTexts, benchCount),
  fetch16: () => rateInFlight(post, benchCount, 16),
  binding: () => rate(message, benchCount),
  bindingTexts: () => rate(messageTexts, benchCount),
  extensionPort: () => rate(() => new Promise((resolve) => floorSend("{}", resolve)), benchCount),
  big: () => megabytesPerSecond(() => fetchBig(body).then((r) => r.text()), 8388608),
  bigMessage: () => megabytesPerSecond(() => handler.postMessage(body), 8388608),
  down: () => megabytesPerSecond(() => fetchBig("{}").then((r) => r.text()), 8388608),
  downBytes: () => megabytesPerSecond(() => fetchBig("{}").then((r) => r.arrayBuffer()), 8388608),
}));)";
  // The window groups answer local pages only: the start page, with the measures added to it.
  const std::string local_script = "globalThis.benchBase = " + nlohmann::json(origin).dump() + ";\n" + helpers + R"(
const invoke = (...args) => window.__ORVANTA__.core.invoke(...args);
const greet = () => invoke("greet", { name: "bench" });
const icon = fetch(benchBase + "/icon.png").then((r) => r.arrayBuffer()).then((bytes) => new Uint8Array(bytes));
const heldIcon = icon.then((bytes) => invoke("plugin:image|from_bytes", bytes));
// Only from_bytes is timed; closing the image again is not.
const fromBytes = async () => {
  const bytes = await icon;
  const start = performance.now();
  const rid = await invoke("plugin:image|from_bytes", bytes);
  const spent = performance.now() - start;
  await invoke("plugin:resources|close", { rid });
  return spent;
};
const rgba = async () => invoke("plugin:image|rgba", { rid: await heldIcon });
if (location.hostname === "orvanta.localhost") addEventListener("load", () => takeTurns("local", {
  greet: () => rate(greet, )" + count + R"(),
  fromBytes: () => timedRate(fromBytes, )" + image_count + R"(),
  rgba: () => rate(rgba, )" + image_count + R"(),
  innerSize: () => rate(() => invoke("plugin:window|inner_size", { label: "main" }), )" + count + R"(),
  isMaximized: () => rate(() => invoke("plugin:window|is_maximized", { label: "main" }), )" + count + R"(),
}));)";
  // Each page knows its own name, by which it asks for its turns, and how many calls it times.
  const auto serve = [&](const std::string& path, const std::string& script, const char* csp) {
    const std::string page = path.substr(1, path.find('.') - 1);
    const bool webkitgtk = page.rfind("wk", 0) == 0;
    const std::string html = "<!doctype html><title>bench</title><script>var benchPage = " +
                             nlohmann::json(page).dump() + ", benchCount = " +
                             std::to_string(webkitgtk ? kWebKitGtkRoundTrips : kRoundTrips) +
                             ", benchBatch = " + std::to_string(webkitgtk ? kWebKitGtkBatch : kBatch) + ";\n" +
                             script + "</script>";
    server.Get(path, [html, csp](const httplib::Request&, httplib::Response& response) {
      if (csp) response.set_header("Content-Security-Policy", csp);
      response.set_content(html, "text/html");
    });
  };
  server.Get("/icon.png", [](const httplib::Request&, httplib::Response& response) {
    response.set_header("Access-Control-Allow-Origin", "*");
    response.set_content(file_bytes(std::filesystem::path(ORVANTA_SOURCE_DIR) / "shell" / "icons" / "icon.png"),
                         "image/png");
  });
  serve("/floor.html", floor_page, nullptr);
  serve("/bridge.html", bridge_page, nullptr);
  serve("/message.html", message_page, "connect-src 'self'");
  serve("/wkfloor.html", webkitgtk_floor_page, nullptr);
  serve("/wkbridge.html", bridge_page, nullptr);
  serve("/wkmessage.html", message_page, "connect-src 'self'");
  std::thread serving([&] { server.listen_after_bind(); });

  std::map<const Line*, std::vector<double>> floor_values, bridge_values, ratios;
  std::string failure;
  {
    std::unique_ptr<FloorBrowser> floor;
    if (pages.contains("floor")) {
      floor = std::make_unique<FloorBrowser>();
      if (!floor->start(origin + "/floor.html")) failure = "the floor's browser did not start";
    }
    std::map<std::string, std::unique_ptr<BridgeProgram>> programs;
    for (const char* page : {"bridge", "message"}) {
      if (pages.contains(page)) programs[page] = std::make_unique<BridgeProgram>(origin, "/" + std::string(page) + ".html");
    }
    if (pages.contains("local")) {
      programs["local"] = std::make_unique<BridgeProgram>(
          nlohmann::json{{"remoteOrigin", origin},
                         {"windows", {{{"url", "index.html"}, {"width", 1280}, {"height", 720}}}},
                         {"testScripts", {local_script}},
                         {"browserArguments", {"--disable-features=LocalNetworkAccessChecks"}}});
    }
    // The WebKitGTK floor and program draw real windows, on a display of their own; they end
    // before it does.
    std::unique_ptr<orvanta::e2e::VirtualDisplay> display;
    std::map<std::string, std::unique_ptr<orvanta::bench::WebKitRun>> webkitgtk_runs;
#ifdef ORVANTA_WEBKITGTK_HARNESS_PROGRAM
    if (pages.contains("wkfloor") || pages.contains("wkbridge") || pages.contains("wkmessage")) {
      display = std::make_unique<orvanta::e2e::VirtualDisplay>();
      if (display->name().empty()) failure = "Xvfb did not start:\n" + display->failure();
    }
    if (failure.empty() && pages.contains("wkfloor")) {
      webkitgtk_runs["wkfloor"] = std::make_unique<orvanta::bench::WebKitRun>(
          ORVANTA_WEBKITGTK_HANDLER_FLOOR, std::vector<std::string>{origin + "/wkfloor.html"}, display->name());
    }
    for (const char* page : {"wkbridge", "wkmessage"}) {
      if (!failure.empty() || !pages.contains(page)) continue;
      const nlohmann::json config = {{"remoteOrigin", origin},
                                     {"windows", {{{"url", origin + "/" + page + ".html"}}}}};
      webkitgtk_runs[page] = std::make_unique<orvanta::bench::WebKitRun>(
          ORVANTA_WEBKITGTK_HARNESS_PROGRAM, std::vector<std::string>{}, display->name(),
          std::map<std::string, std::string>{{"ORVANTA_HARNESS_CONFIG", config.dump()}});
    }
#endif
    const auto error_output = [&](const std::string& page) -> std::string {
      if (programs.contains(page)) return programs.at(page)->program.error_output();
      if (webkitgtk_runs.contains(page)) return webkitgtk_runs.at(page)->program().error_output();
      return "";
    };
    const auto measure = [&](const std::string& page, const std::string& what) -> std::optional<double> {
      turns.give(page, what);
      // The first turn of a page also waits for its browser to start.
      const auto result = results.take(180s);
      if (!result || result->value("page", "") != page || result->value("what", "") != what ||
          !(*result)["value"].is_number()) {
        failure = page + " did not finish " + what + ":\n" + error_output(page);
        return std::nullopt;
      }
      return (*result)["value"].get<double>();
    };
    const int most_rounds = std::max_element(std::begin(kLines), std::end(kLines), [](const Line& a, const Line& b) {
                              return a.rounds < b.rounds;
                            })->rounds;
    for (int round = 0; round < most_rounds && failure.empty(); ++round) {
      for (const Line& line : kLines) {
        if (!chosen(line) || round >= line.rounds) continue;
        const bool floor_first = round % 2 == 0;
        std::optional<double> floor_value, bridge_value;
        for (const bool floor_turn : {floor_first, !floor_first}) {
          auto& value = floor_turn ? floor_value : bridge_value;
          const char* floor_measure = line.floor_measure ? line.floor_measure : line.measure;
          value = floor_turn ? measure(line.floor_page, floor_measure) : measure(line.bridge_page, line.measure);
          if (!value) break;
        }
        if (!floor_value || !bridge_value) break;
        floor_values[&line].push_back(*floor_value);
        bridge_values[&line].push_back(*bridge_value);
        ratios[&line].push_back(*bridge_value / *floor_value);
      }
    }
    turns.finish();
  }
  server.stop();
  serving.join();
  if (!failure.empty()) {
    std::fprintf(stderr, "a measurement did not finish: %s\n", failure.c_str());
    return 1;
  }
  std::printf("bridge against the engine's floors (%d round trips each in Chromium, %d in WebKitGTK; medians "
              "over alternating rounds):\n",
              kRoundTrips, kWebKitGtkRoundTrips);
  const char* heading = "";
  for (const Line& line : kLines) {
    if (!chosen(line)) continue;
    if (std::string_view(heading) != line.backend) std::printf(" %s\n", heading = line.backend);
    const auto& round_ratios = ratios[&line];
    std::printf("  %-34s %9.1f %-4s %s %9.1f  ratio %.2f (goal %s; %d rounds %.2f-%.2f)\n", line.label,
                median(bridge_values[&line]), line.unit, line.floor_measure ? line.floor_measure : "floor",
                median(floor_values[&line]), median(round_ratios), line.goal, line.rounds,
                *std::min_element(round_ratios.begin(), round_ratios.end()),
                *std::max_element(round_ratios.begin(), round_ratios.end()));
  }
  return 0;
}
