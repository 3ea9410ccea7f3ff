// Start-up against the raw engine, measured alternately in one run: from process start to the
// window's page having loaded on a loopback page (the page reports its load event), for the
// program and for bare Chromium opening the same page with the same flags. Prints the medians,
// their ratio, the program's own peak RSS (without the browser's processes) and the stripped
// size of the executable.
//
// Then the start page: its load time (navigation start to the load event, as the page measures
// it) from the embedded store through the local content scheme, against the same five files
// served by a plain loopback HTTP server, alternately in one run.

#include <httplib.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>

#include "demo_site.h"
#include "platform/engine/chromium/browser_process.h"
#include "bench_figures.h"
#include "program_run.h"

namespace {

using orvanta::bench::fresh_folder;
using orvanta::bench::median;

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

class LoadSignal {
 public:
  void notify() {
    std::lock_guard lock(mutex_);
    ++count_;
    arrived_.notify_all();
  }
  bool wait_for_next(std::chrono::seconds timeout) {
    std::unique_lock lock(mutex_);
    const int seen = count_;
    return arrived_.wait_for(lock, timeout, [&] { return count_ > seen; });
  }
  int count() {
    std::lock_guard lock(mutex_);
    return count_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable arrived_;
  int count_ = 0;
};

long peak_rss_kib(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
  }
  return -1;
}

}  // namespace

int main(int argc, char** argv) {
  const int rounds = argc > 1 ? std::atoi(argv[1]) : 7;
  std::atomic<bool> close_on_load{false};
  LoadSignal loaded;
  httplib::Server server;
  orvanta::demo::mount_demo_site(server, ORVANTA_DEMO_DIR, [&](const nlohmann::json&) {
    loaded.notify();
    return nlohmann::json{{"close", close_on_load.load()}};
  });
  const int port = server.bind_to_any_port("127.0.0.1");
  std::thread serving([&] { server.listen_after_bind(); });
  const std::string origin = "http://127.0.0.1:" + std::to_string(port);
  const auto chromium = orvanta::linux_backend::find_chromium(std::getenv("PATH") ? std::getenv("PATH") : "");
  if (!chromium) {
    std::fprintf(stderr, "chromium not found on PATH\n");
    return 1;
  }

  std::vector<double> program_ms;
  std::vector<double> bare_ms;
  long program_peak_kib = 0;
  for (int round = 0; round < rounds; ++round) {
    {  // the program, through its real start-up path
      const std::string home = fresh_folder("program");
      close_on_load = true;
      const nlohmann::json config = {{"remoteOrigin", origin}};
      const auto start = Clock::now();
      orvanta::e2e::ProgramRun program(ORVANTA_HARNESS_PROGRAM, {},
                                       {{"ORVANTA_HARNESS_CONFIG", config.dump()},
                                        {"HOME", home},
                                        {"XDG_DATA_HOME", home + "/share"}});
      if (!loaded.wait_for_next(30s)) {
        std::fprintf(stderr, "the program's page did not load:\n%s\n", program.error_output().c_str());
        return 1;
      }
      program_ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
      long peak = 0;
      while (!program.wait(10ms)) peak = std::max(peak, peak_rss_kib(program.pid()));
      program_peak_kib = std::max(program_peak_kib, peak);
      std::filesystem::remove_all(home);
    }
    {  // bare Chromium: the same flags and page, with no shell around it
      const std::string profile = fresh_folder("bare");
      close_on_load = false;
      std::vector<std::string> flags = {"--remote-debugging-pipe", "--no-first-run",
                                        "--no-default-browser-check", "--disable-background-networking",
                                        "--disable-component-update", "--disable-sync",
                                        "--user-data-dir=" + profile};
      if (::geteuid() == 0) flags.push_back("--no-sandbox");
      for (const char* flag : {"--headless", "--disable-gpu",
                               "--disable-features=msWebOOUI,msPdfOOUI,msSmartScreenProtection",
                               "--autoplay-policy=no-user-gesture-required"}) {
        flags.push_back(flag);
      }
      flags.push_back("--app=" + origin + "/#/square");
      const auto start = Clock::now();
      auto browser = orvanta::linux_backend::BrowserProcess::spawn(*chromium, flags);
      if (!browser || !loaded.wait_for_next(30s)) {
        std::fprintf(stderr, "bare Chromium's page did not load\n");
        return 1;
      }
      bare_ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
      browser.value().reset();  // stops its whole process group
      std::filesystem::remove_all(profile);
    }
  }

  // The start page: embedded and served by the scheme, or the same files from a plain server.
  httplib::Server files;
  files.set_mount_point("/", ORVANTA_FRONTEND_DIR);
  const int files_port = files.bind_to_any_port("127.0.0.1");
  std::thread serving_files([&] { files.listen_after_bind(); });
  std::mutex timing_mutex;
  double last_load_ms = 0;
  server.Post("/bench/load", [&](const httplib::Request& request, httplib::Response&) {
    {
      std::lock_guard lock(timing_mutex);
      last_load_ms = std::atof(request.body.c_str());
    }
    loaded.notify();
  });
  // Only the start page reports, not the launch page before it.
  const std::string report_load =
      "if (location.protocol !== 'data:') addEventListener('load', () => setTimeout(() => fetch('" + origin +
      "/bench/load', {method: 'POST', mode: 'no-cors', body: String(performance.now())})));";
  std::vector<double> scheme_ms;
  std::vector<double> plain_ms;
  for (int round = 0; round < rounds; ++round) {
    for (const bool embedded : {true, false}) {
      const std::string home = fresh_folder("page");
      const std::string url = embedded ? "index.html" : "http://127.0.0.1:" + std::to_string(files_port) + "/index.html";
      // A window with a user agent of its own opens on the launch page, as one on the embedded
      // start page always does, so both take the same road to their page.
      const nlohmann::json config = {{"remoteOrigin", origin},
                                     {"windows", {{{"url", url}, {"userAgent", "OrvantaBench/1.0"}}}},
                                     {"testScripts", {report_load}},
                                     {"browserArguments", {"--disable-features=LocalNetworkAccessChecks"}}};
      orvanta::e2e::ProgramRun program(ORVANTA_HARNESS_PROGRAM, {},
                                       {{"ORVANTA_HARNESS_CONFIG", config.dump()},
                                        {"HOME", home},
                                        {"XDG_DATA_HOME", home + "/share"}});
      if (!loaded.wait_for_next(30s)) {
        std::fprintf(stderr, "the start page did not load:\n%s\n", program.error_output().c_str());
        return 1;
      }
      {
        std::lock_guard lock(timing_mutex);
        (embedded ? scheme_ms : plain_ms).push_back(last_load_ms);
      }
      program.signal(SIGTERM);
      program.wait(20s);
      std::filesystem::remove_all(home);
    }
  }
  files.stop();
  serving_files.join();
  server.stop();
  serving.join();

  std::error_code error;
  const std::string stripped = "/tmp/orvanta-bench-stripped";
  std::filesystem::copy_file(ORVANTA_PROGRAM, stripped, std::filesystem::copy_options::overwrite_existing, error);
  const std::string strip = "strip " + stripped;
  const bool stripped_ok = !error && std::system(strip.c_str()) == 0;
  const auto size = stripped_ok ? std::filesystem::file_size(stripped) : 0;
  std::filesystem::remove(stripped, error);

  const double program_median = median(program_ms);
  const double bare_median = median(bare_ms);
  std::printf("start-up to page load, median of %d alternating rounds:\n", rounds);
  std::printf("  orvanta        %8.1f ms\n", program_median);
  std::printf("  bare chromium  %8.1f ms\n", bare_median);
  std::printf("  ratio          %8.3f (goal <= 1.10)\n", program_median / bare_median);
  std::printf("program peak RSS without the browser: %.1f MB (goal <= 12 MB)\n", program_peak_kib / 1024.0);
  std::printf("stripped executable: %.1f KiB\n", static_cast<double>(size) / 1024.0);
  std::printf("start page load (navigation start to load event), median of %d alternating rounds:\n", rounds);
  std::printf("  local content scheme  %8.1f ms\n", median(scheme_ms));
  std::printf("  plain loopback HTTP   %8.1f ms\n", median(plain_ms));
  std::printf("  ratio                 %8.3f (goal <= 1.10)\n", median(scheme_ms) / median(plain_ms));
  return 0;
}
