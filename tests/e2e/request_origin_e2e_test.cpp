// The Origin header of request-channel POSTs as Chromium really sends it. Chromium puts an Origin
// header on every POST, also under a "no-referrer" policy; a document with an opaque origin (a
// sandboxed frame) sends "Origin: null", which is not a URL. A POST with no Origin header at all
// cannot come from a page, so the request-channel parser's own tests cover that case.

#include "bridge/bridge_names.h"
#include "shell_fixture.h"

namespace orvanta::e2e {
namespace {

using namespace std::chrono_literals;
namespace names = bridge_names;

// Runs in a sandboxed frame of the page, whose origin is opaque: a call through the bridge, and a
// bare POST that carries every header the parser reads before the origin.
std::string sandboxed_frame_script() {
  return std::string(R"(
const settle = (promise) => Promise.race([
  promise.then((ok) => ({ ok }), (error) => ({ error: String(error) })),
  new Promise((resolve) => setTimeout(() => resolve({ none: true }), 5000))]);
addEventListener("load", async () => {
  const invoke = await settle(window.__ORVANTA__.core.invoke("greet", { name: "sandboxed" }));
  const bare = await settle(fetch("http://ipc.localhost/greet", { method: "POST", body: "{}",
      headers: { "Content-Type": "application/json", ")") +
         names::kInvokeKeyHeader + R"(": "01234567890123456789", ")" + names::kCallbackHeader +
         R"(": "1", ")" + names::kErrorHeader + R"(": "2" } })
    .then(async (response) => [response.status, await response.text()]));
  parent.postMessage({ invoke, bare }, "*");
});)";
}

class RequestOrigin : public ShellFixture {};

TEST_F(RequestOrigin, RequestsFromAnOpaqueOriginAreRefusedForTheirOrigin) {
  serve_page("/sandboxed.html", sandboxed_frame_script());
  server_.Get("/origin.html", [](const httplib::Request&, httplib::Response& response) {
    response.set_content(R"(<!doctype html><meta name="referrer" content="no-referrer">
<title>origin</title><script>
const settle = (promise) => promise.then((ok) => ({ ok }), (error) => ({ error: String(error) }));
addEventListener("load", async () => {
  const results = {};
  results.noReferrer = await settle(window.__ORVANTA__.core.invoke("greet", { name: "top" }));
  addEventListener("message", async (event) => {
    results.sandboxed = event.data;
    await fetch("/demo/checkin", { method: "POST", body: JSON.stringify(results) });
  });
  const frame = document.createElement("iframe");
  frame.sandbox = "allow-scripts";
  frame.src = "/sandboxed.html";
  document.body.appendChild(frame);
});
</script>)", "text/html");
  });
  auto program = launch({{"windows", {{{"url", origin() + "/origin.html"}}}}});
  const auto results = next_checkin();
  ASSERT_TRUE(results) << program->error_output();
  EXPECT_EQ((*results)["noReferrer"],
            nlohmann::json({{"ok", "Hello, top! You've been greeted from C++!"}}));
  EXPECT_EQ((*results)["sandboxed"]["invoke"],
            nlohmann::json({{"error", "Origin header is not a valid URL"}}));
  EXPECT_EQ((*results)["sandboxed"]["bare"],
            nlohmann::json({{"ok", {500, "Origin header is not a valid URL"}}}));
  program->signal(SIGTERM);
  EXPECT_EQ(program->wait(20s), 0) << program->error_output();
}

}  // namespace
}  // namespace orvanta::e2e
