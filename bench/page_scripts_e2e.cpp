// What the shell's page scripts cost a document of the window `main`: their total size, and the
// time from the document's creation to the global API object's presence, against the same blank
// page in bare Chromium, which runs no scripts of ours.
//
// The size is that of the list the running application hands to the web view of `main`, built by
// the program's own code from the shipped configuration. The time is measured by the page itself:
// its first script, inline in its head, runs right after the injected ones, so the time from the
// response's first byte (the document is created as it arrives) to that script is the same road
// in both browsers plus, in the program, the shell's scripts. Each browser reloads the page many
// times; the program and bare Chromium take turns, round by round, and the first documents of
// each start are left out. Prints both medians and their ratio.

#include <httplib.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <thread>

#include "context/app_context.h"
#include "context/shell_config.h"
#include "opener/opener_plugin.h"
#include "platform/engine/chromium/browser_process.h"
#include "platform/os_services.h"
#include "bench_figures.h"
#include "program_run.h"
#include "runtime/app_launcher.h"
#include "runtime/running_app.h"
#include "recording_platform.h"

namespace {

using orvanta::bench::fresh_folder;
using orvanta::bench::median;

using namespace std::chrono_literals;

constexpr int kWarmUpDocuments = 3;

// Reports how long after the response's first byte it ran and whether the object was there, then
// loads the page again while the server asks for more.
constexpr const char* kBlankPage = R"(<!doctype html>
<html><head><script>
(() => {
  const ran = performance.now();
  const navigation = performance.getEntriesByType('navigation')[0];
  const sample = { ms: ran - navigation.responseStart, present: typeof window.__ORVANTA__ === 'object' };
  fetch('/sample', { method: 'POST', body: JSON.stringify(sample) })
    .then((response) => response.text())
    .then((more) => { if (more === 'more') location.reload(); });
})();
</script></head><body></body></html>)";

// The scripts of `main`'s documents, as the running application assembles them: the shipped
// configuration, the built-in groups and the program's one plugin, the link opener.
std::optional<std::size_t> page_script_bytes() {
  using namespace orvanta;
  auto launcher = AppLauncher::create(platform::fill_secure_random);
  if (!launcher) return std::nullopt;
  if (!launcher->register_plugin(opener_plugin(SystemHandOff{}))) return std::nullopt;
  AppContext context = build_app_context(shipped_shell_config("http://127.0.0.1:9"));
  const WindowDefinition main_window = context.config.app.windows.front();
  testing::RecordingPlatform platform;
  auto app = RunningApp::build(std::move(launcher).value(), std::move(context), platform, {});
  if (!app) return std::nullopt;
  std::size_t bytes = 0;
  for (const auto& script : app.value()->document_scripts(main_window)) bytes += script.size();
  return bytes;
}

class Samples {
 public:
  // Takes one document's report; answers whether the page should load again.
  bool add(const nlohmann::json& sample) {
    std::lock_guard lock(mutex_);
    if (++seen_ > kWarmUpDocuments) {
      times_.push_back(sample.value("ms", -1.0));
      if (sample.value("present", false) != expect_present_) wrong_ = true;
    }
    const bool more = seen_ < kWarmUpDocuments + wanted_;
    if (!more) done_.notify_all();
    return more;
  }

  void expect(int wanted, bool present) {
    std::lock_guard lock(mutex_);
    wanted_ = wanted;
    expect_present_ = present;
    seen_ = 0;
    times_.clear();
  }

  bool wait(std::chrono::seconds timeout) {
    std::unique_lock lock(mutex_);
    return done_.wait_for(lock, timeout, [&] { return seen_ >= kWarmUpDocuments + wanted_; });
  }

  std::vector<double> times() {
    std::lock_guard lock(mutex_);
    return times_;
  }
  bool wrong() {
    std::lock_guard lock(mutex_);
    return wrong_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable done_;
  int wanted_ = 0;
  int seen_ = 0;
  bool expect_present_ = false;
  bool wrong_ = false;
  std::vector<double> times_;
};

}  // namespace

int main(int argc, char** argv) {
  const int rounds = argc > 1 ? std::atoi(argv[1]) : 5;
  const int documents = argc > 2 ? std::atoi(argv[2]) : 30;

  const auto bytes = page_script_bytes();
  if (!bytes) {
    std::fprintf(stderr, "the running application could not be built\n");
    return 1;
  }

  Samples samples;
  httplib::Server server;
  server.Get("/blank.html", [](const httplib::Request&, httplib::Response& response) {
    response.set_header("Cache-Control", "no-store");
    response.set_content(kBlankPage, "text/html");
  });
  server.Post("/sample", [&](const httplib::Request& request, httplib::Response& response) {
    const bool more = samples.add(nlohmann::json::parse(request.body, nullptr, false));
    response.set_content(more ? "more" : "done", "text/plain");
  });
  const int port = server.bind_to_any_port("127.0.0.1");
  std::thread serving([&] { server.listen_after_bind(); });
  const std::string page = "http://127.0.0.1:" + std::to_string(port) + "/blank.html";
  const auto chromium =
      orvanta::linux_backend::find_chromium(std::getenv("PATH") ? std::getenv("PATH") : "");
  if (!chromium) {
    std::fprintf(stderr, "chromium not found on PATH\n");
    return 1;
  }

  std::vector<double> shell_ms;
  std::vector<double> bare_ms;
  const auto keep = [&](std::vector<double>& into) {
    const auto taken = samples.times();
    into.insert(into.end(), taken.begin(), taken.end());
  };
  for (int round = 0; round < rounds; ++round) {
    {  // the program: the page is the window `main`'s, with every script of the shell
      const std::string home = fresh_folder("scripts");
      samples.expect(documents, true);
      const nlohmann::json config = {{"remoteOrigin", "http://127.0.0.1:" + std::to_string(port)},
                                     {"windows", {{{"url", page}}}}};
      orvanta::e2e::ProgramRun program(ORVANTA_HARNESS_PROGRAM, {},
                                       {{"ORVANTA_HARNESS_CONFIG", config.dump()},
                                        {"HOME", home},
                                        {"XDG_DATA_HOME", home + "/share"},
                                        {"XDG_CONFIG_HOME", home + "/config"}});
      const bool measured = samples.wait(120s);
      program.signal(SIGTERM);
      program.wait(20s);
      std::filesystem::remove_all(home);
      if (!measured) {
        std::fprintf(stderr, "the program's page did not report:\n%s\n",
                     program.error_output().c_str());
        return 1;
      }
      keep(shell_ms);
    }
    {  // bare Chromium: the same page and flags, no scripts of ours
      const std::string profile = fresh_folder("bare");
      samples.expect(documents, false);
      std::vector<std::string> flags = {"--remote-debugging-pipe",
                                        "--no-first-run",
                                        "--no-default-browser-check",
                                        "--disable-background-networking",
                                        "--disable-component-update",
                                        "--disable-sync",
                                        "--headless",
                                        "--disable-gpu",
                                        "--user-data-dir=" + profile,
                                        "--app=" + page};
      if (::geteuid() == 0) flags.push_back("--no-sandbox");
      auto browser = orvanta::linux_backend::BrowserProcess::spawn(*chromium, flags);
      const bool measured = browser && samples.wait(120s);
      if (browser) browser.value().reset();  // stops its whole process group
      std::filesystem::remove_all(profile);
      if (!measured) {
        std::fprintf(stderr, "bare Chromium's page did not report\n");
        return 1;
      }
      keep(bare_ms);
    }
  }
  server.stop();
  serving.join();
  if (samples.wrong()) {
    std::fprintf(stderr,
                 "the global API object was missing in the program, or present in bare Chromium\n");
    return 1;
  }

  const double with_scripts = median(shell_ms);
  const double without = median(bare_ms);
  std::printf("page scripts of a document of the window main: %zu bytes\n", *bytes);
  std::printf("response's first byte to the page's first script, median of %zu documents each:\n",
              shell_ms.size());
  std::printf("  with the shell's scripts (global API object present) %8.3f ms\n", with_scripts);
  std::printf("  bare chromium, blank page                             %8.3f ms\n", without);
  std::printf("  ratio                                                 %8.3f\n",
              with_scripts / without);
  std::printf("  difference                                            %8.3f ms\n",
              with_scripts - without);
  return 0;
}
