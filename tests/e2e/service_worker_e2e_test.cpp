// A service worker of the remote application sees every request of the documents it controls, the
// request channel's POST among them: the bridge's requests must reach the native side without
// passing it, so the worker never learns the invoke key.

#include "bridge/bridge_names.h"
#include "support/ascii_case.h"
#include "shell_fixture.h"

namespace orvanta::e2e {
namespace {

using namespace std::chrono_literals;
using nlohmann::json;

using ServiceWorker = ShellFixture;

// Keeps every request its fetch handler is shown, headers and body, and lets the network answer;
// takes the page over as soon as it is active.
constexpr const char* kRecordingWorker = R"(
const seen = [];
self.addEventListener("install", () => self.skipWaiting());
self.addEventListener("activate", (event) => event.waitUntil(self.clients.claim()));
self.addEventListener("fetch", (event) => {
  const entry = { url: event.request.url, headers: [...event.request.headers], body: "" };
  seen.push(entry);
  event.waitUntil(event.request.clone().text().then((body) => { entry.body = body; }, () => {}));
});
self.addEventListener("message", (event) => event.source.postMessage(JSON.stringify(seen)));
)";

// The page starts without a worker and is taken over while it runs; it invokes while controlled,
// then again after hiding the worker from the getters a bridge would ask.
constexpr const char* kControlledPage = R"(
addEventListener("load", async () => {
  const container = navigator.serviceWorker;
  const results = { before: !!container.controller };
  await container.register("/recording-worker.js");
  if (!container.controller) {
    await new Promise((resolve) => container.addEventListener("controllerchange", resolve, { once: true }));
  }
  const worker = container.controller;
  results.controlled = !!worker;
  results.greeting = await settle(core().invoke("greet", { name: "controlled" }));
  results.bytes = await settle(core().invoke("harness_payload_size", new Uint8Array([1, 2, 3])));
  // A frame without an address of its own is the page's worker's too.
  const frame = document.createElement("iframe");
  frame.srcdoc = "<p>inline</p>";
  const loaded = new Promise((resolve) => frame.addEventListener("load", resolve, { once: true }));
  document.body.append(frame);
  await loaded;
  results.frame = await settle(frame.contentWindow.__ORVANTA__.core.invoke("greet", { name: "inline frame" }));
  Object.defineProperty(ServiceWorkerContainer.prototype, "controller", { get: () => null });
  Object.defineProperty(Navigator.prototype, "serviceWorker", { get: () => undefined });
  results.hidden = await settle(core().invoke("greet", { name: "hidden" }));
  results.key = await settle(core().invoke("harness_presented_key"));
  await fetch("/demo/own-request").catch(() => {});
  // The worker's record, asked for through the worker object taken before the getters changed.
  results.seen = await new Promise((resolve) => {
    container.addEventListener("message", (event) => resolve(JSON.parse(event.data)), { once: true });
    worker.postMessage("seen");
  });
  await report(results);
});)";

TEST_F(ServiceWorker, AWorkerThatControlsThePageNeverSeesTheInvokeKey) {
  server_.Get("/recording-worker.js", [](const httplib::Request&, httplib::Response& response) {
    response.set_content(kRecordingWorker, "text/javascript");
  });
  serve_page("/controlled.html", probe_helpers(origin()) + kControlledPage);
  auto program = launch({{"windows", {{{"url", origin() + "/controlled.html"}}}}});
  const auto results = next_checkin(30s);
  ASSERT_TRUE(results) << program->error_output();
  EXPECT_EQ((*results)["before"], false);
  ASSERT_EQ((*results)["controlled"], true) << "the worker never took the page";
  EXPECT_EQ((*results)["greeting"], json({{"ok", "Hello, controlled! You've been greeted from C++!"}}));
  EXPECT_EQ((*results)["frame"], json({{"ok", "Hello, inline frame! You've been greeted from C++!"}}));
  EXPECT_EQ((*results)["hidden"], json({{"ok", "Hello, hidden! You've been greeted from C++!"}}));
  const auto key = (*results)["key"].value("ok", std::string());
  ASSERT_EQ(key.size(), 20u) << (*results)["key"];

  const json& seen = (*results)["seen"];
  ASSERT_TRUE(seen.is_array()) << seen;
  // The worker was on the page's road: the page's own report went through it.
  bool saw_the_page = false;
  for (const auto& entry : seen) {
    const std::string url = entry.value("url", "");
    saw_the_page = saw_the_page || url.find("/demo/own-request") != std::string::npos;
    EXPECT_EQ(url.find("ipc.localhost"), std::string::npos) << "a bridge request passed the worker: " << url;
    for (const auto& header : entry["headers"]) {
      EXPECT_NE(header[0], ascii_lower(bridge_names::kInvokeKeyHeader)) << url;
    }
  }
  EXPECT_TRUE(saw_the_page) << seen.dump();
  EXPECT_EQ(seen.dump().find(key), std::string::npos) << "the worker saw the invoke key: " << seen.dump();
  program->signal(SIGTERM);
  EXPECT_EQ(program->wait(20s), 0) << program->error_output();
}

}  // namespace
}  // namespace orvanta::e2e
