// Images from the start page in real Chromium: `from_bytes` of the product's 66,309-byte icon PNG
// against a raw fetch that sends the same bytes to a loopback server, and `rgba` of its 262,144
// bytes against a raw fetch that receives as many. The four take turns within every round, so the
// machine's other work meets them alike. Prints the medians and the ratios raw / command. A loopback
// server is reached past the DevTools pipe, where every body the bridge moves goes as Base64 in
// JSON; the goal is set against the engine's own intercepted fetches, in bridge_bench.

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "bench_figures.h"
#include "start_page_measurement.h"

namespace {

constexpr const char* kImageScript = R"(
if (location.hostname === "orvanta.localhost" && window === top) addEventListener("load", async () => {
  const invoke = window.__ORVANTA__.core.invoke;
  const icon = new Uint8Array(await (await fetch("%ORIGIN%/icon.png")).arrayBuffer());
  const held = await invoke("plugin:image|from_bytes", icon);
  const timed = async (call) => { const start = performance.now(); await call(); return performance.now() - start; };
  const measures = {
    fromBytes: async () => {
      let rid;
      const time = await timed(async () => { rid = await invoke("plugin:image|from_bytes", icon); });
      await invoke("plugin:resources|close", { rid });
      return time;
    },
    sendBytes: () => timed(async () => (await fetch("%ORIGIN%/sink", { method: "POST", body: icon })).text()),
    rgba: () => timed(() => invoke("plugin:image|rgba", { rid: held })),
    receiveBytes: () => timed(async () => (await fetch("%ORIGIN%/rgba", { cache: "no-store" })).arrayBuffer()),
  };
  const times = {};
  for (const name in measures) times[name] = [];
  const names = Object.keys(measures);
  for (let round = 0; round < %ROUNDS% + 5; round++) {
    for (const name of round % 2 ? names : [...names].reverse()) {
      const time = await measures[name]();
      if (round >= 5) times[name].push(time);
    }
  }
  const median = (values) => values.sort((a, b) => a - b)[values.length >> 1];
  const results = {};
  for (const name of names) results[name] = median(times[name]);
  await fetch("%ORIGIN%/result", { method: "POST", mode: "no-cors", body: JSON.stringify(results) });
});)";

}  // namespace

int main(int argc, char** argv) {
  using orvanta::bench::replaced;
  const int rounds = argc > 1 ? std::atoi(argv[1]) : 60;
  const std::string icon =
      orvanta::bench::file_bytes(std::filesystem::path(ORVANTA_SOURCE_DIR) / "shell" / "icons" / "icon.png");
  const std::string pixels(262'144, '\x7f');
  const auto results = orvanta::bench::measure_on_start_page(
      replaced(kImageScript, "%ROUNDS%", std::to_string(rounds)), [&](httplib::Server& server) {
        // The page reads from another origin; the answers say it may.
        server.Get("/icon.png", [&](const httplib::Request&, httplib::Response& response) {
          response.set_header("Access-Control-Allow-Origin", "*");
          response.set_content(icon, "image/png");
        });
        server.Get("/rgba", [&](const httplib::Request&, httplib::Response& response) {
          response.set_header("Access-Control-Allow-Origin", "*");
          response.set_content(pixels, "application/octet-stream");
        });
        server.Post("/sink", [](const httplib::Request&, httplib::Response& response) {
          response.set_header("Access-Control-Allow-Origin", "*");
          response.set_content("", "text/plain");
        });
      });
  if (!results) return 1;
  const auto at = [&](const char* name) { return (*results)[name].get<double>(); };
  std::printf("images from the start page (median of %d rounds, ms):\n", rounds);
  std::printf("  from_bytes of the %zu-byte icon %8.2f   raw fetch sending it %8.2f   ratio %.2f\n",
              icon.size(), at("fromBytes"), at("sendBytes"), at("sendBytes") / at("fromBytes"));
  std::printf("  rgba of its 262,144 bytes       %8.2f   raw fetch receiving as many %8.2f   ratio %.2f\n",
              at("rgba"), at("receiveBytes"), at("receiveBytes") / at("rgba"));
  return 0;
}
