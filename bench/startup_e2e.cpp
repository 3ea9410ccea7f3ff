// Start-up against the raw engine, measured alternately in one run: from process start to the
// window's page having loaded on a loopback page (the page reports its load event), for the
// program and for the bare engine opening the same page. For Chromium the bare engine is Chromium
// itself with the same flags; for WebKitGTK it is a bare GTK window with a web view
// (webkitgtk_bare_program). A second after the load event, the memory of each one's whole process
// tree is taken as the sum of its PSS. Prints the medians and the median of the rounds' ratios,
// the Chromium program's own peak RSS (without the browser's processes) and the stripped size of
// the executable.
//
// Then the start page: its load time (navigation start to the load event, as the page measures
// it) from the embedded store through the local content scheme, against the same five files
// served by a plain loopback HTTP server, alternately in one run.
//
//   startup_bench [ROUNDS] [chromium|webkitgtk]   (both backends when none is named)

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
#include "process_tree.h"
#include "program_run.h"
#include "virtual_display.h"
#include "webkitgtk_run.h"

namespace {

using orvanta::bench::fresh_folder;
using orvanta::bench::median;

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// Counts page loads reported by server threads so that the main thread can wait for the next one.
// One instance serves both parts of the benchmark: the check-ins of the start-up rounds and the
// load reports of the start page.
class LoadSignal {
 public:
  void notify() {
    std::lock_guard lock(mutex_);
    ++count_;
    arrived_.notify_all();
  }
  // Only a load counted after this call has taken the lock ends the wait; earlier ones are part of
  // `seen`. With a count of 3 on entry, it returns true once the count reaches 4, and false if the
  // timeout passes first. Comparing counts also keeps spurious wake-ups from ending it.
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

// Reads the kernel's high-water mark of resident memory, in KiB. From a line such as "VmHWM:
// 9876 kB" the text after the six-character label goes to stol, which skips the blanks and stops
// at the unit, giving 9876. Returns -1 when the file or the line is absent, as for a process that
// has already ended.
long peak_rss_kib(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
  }
  return -1;
}

// The tree's memory is read this long after the load event, once the page's first work is done.
constexpr auto kSettle = 1s;

// One start: the time to the page's load event and the tree's memory a moment later.
struct Start {
  double ms = 0;
  long pss_kib = 0;
};

// A backend's rounds: the program and its bare engine, and the ratio of each round.
struct Rounds {
  std::vector<double> program_ms, bare_ms, ms_ratios;
  std::vector<double> program_pss, bare_pss, pss_ratios;
  void add(const Start& program, const Start& bare) {
    program_ms.push_back(program.ms);
    bare_ms.push_back(bare.ms);
    ms_ratios.push_back(program.ms / bare.ms);
    program_pss.push_back(static_cast<double>(program.pss_kib) / 1024);
    bare_pss.push_back(static_cast<double>(bare.pss_kib) / 1024);
    pss_ratios.push_back(static_cast<double>(program.pss_kib) / static_cast<double>(bare.pss_kib));
  }
};

double since_ms(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

std::vector<std::string> bare_chromium_flags(const std::string& profile) {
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
  return flags;
}

void print_rounds(const char* backend, const char* bare, const Rounds& rounds, const char* pss_goal) {
  std::printf("  %-10s start-up  orvanta %8.1f ms   %-15s %8.1f ms   ratio %.3f (goal <= 1.10)\n", backend,
              median(rounds.program_ms), bare, median(rounds.bare_ms), median(rounds.ms_ratios));
  std::printf("  %-10s PSS sum   orvanta %8.1f MiB  %-15s %8.1f MiB  ratio %.3f (goal %s)\n", backend,
              median(rounds.program_pss), bare, median(rounds.bare_pss), median(rounds.pss_ratios), pss_goal);
}

}  // namespace

int main(int argc, char** argv) {
  const int rounds = argc > 1 ? std::atoi(argv[1]) : 7;
  const std::string only = argc > 2 ? argv[2] : "";
  const bool run_chromium = only.empty() || only == "chromium";
#ifdef ORVANTA_WEBKITGTK_HARNESS_PROGRAM
  const bool run_webkitgtk = only.empty() || only == "webkitgtk";
#else
  const bool run_webkitgtk = false;
  if (only == "webkitgtk") {
    std::fprintf(stderr, "this build has no WebKitGTK program\n");
    return 1;
  }
#endif
  LoadSignal loaded;
  httplib::Server server;
  orvanta::demo::mount_demo_site(server, ORVANTA_DEMO_DIR, [&](const nlohmann::json&) {
    loaded.notify();
    return nlohmann::json{{"close", false}};
  });
  const int port = server.bind_to_any_port("127.0.0.1");
  std::thread serving([&] { server.listen_after_bind(); });
  const std::string origin = "http://127.0.0.1:" + std::to_string(port);
  const auto chromium = orvanta::linux_backend::find_chromium(std::getenv("PATH") ? std::getenv("PATH") : "");
  if (run_chromium && !chromium) {
    std::fprintf(stderr, "chromium not found on PATH\n");
    return 1;
  }
  // The WebKitGTK program and its floor draw real windows, on a display of their own.
  std::unique_ptr<orvanta::e2e::VirtualDisplay> display;
  if (run_webkitgtk) {
    display = std::make_unique<orvanta::e2e::VirtualDisplay>();
    if (display->name().empty()) {
      std::fprintf(stderr, "Xvfb did not start:\n%s\n", display->failure().c_str());
      return 1;
    }
  }
  const nlohmann::json program_config = {{"remoteOrigin", origin}};

  // The program through its real start-up path, on the Chromium backend: the tree's memory is read
  // before it is asked to end; its own peak RSS once it has ended.
  long program_peak_kib = 0;
  const auto chromium_program = [&]() -> std::optional<Start> {
    const std::string home = fresh_folder("program");
    const auto start = Clock::now();
    orvanta::e2e::ProgramRun program(ORVANTA_HARNESS_PROGRAM, {},
                                     {{"ORVANTA_HARNESS_CONFIG", program_config.dump()},
                                      {"HOME", home},
                                      {"XDG_DATA_HOME", home + "/share"}});
    if (!loaded.wait_for_next(30s)) {
      std::fprintf(stderr, "the program's page did not load:\n%s\n", program.error_output().c_str());
      return std::nullopt;
    }
    Start measured{since_ms(start)};
    std::this_thread::sleep_for(kSettle);
    const auto tree = orvanta::bench::process_tree(program.pid());
    measured.pss_kib = orvanta::bench::tree_pss_kib(tree);
    long peak = peak_rss_kib(program.pid());
    program.signal(SIGTERM);
    while (!program.wait(10ms)) peak = std::max(peak, peak_rss_kib(program.pid()));
    program_peak_kib = std::max(program_peak_kib, peak);
    orvanta::bench::until_tree_gone(tree, 10s);
    std::filesystem::remove_all(home);
    return measured;
  };
  // Bare Chromium: the same flags and page, with no shell around it.
  const auto bare_chromium = [&]() -> std::optional<Start> {
    const std::string profile = fresh_folder("bare");
    auto flags = bare_chromium_flags(profile);
    flags.push_back("--app=" + origin + "/#/square");
    const auto start = Clock::now();
    auto browser = orvanta::linux_backend::BrowserProcess::spawn(*chromium, flags);
    if (!browser || !loaded.wait_for_next(30s)) {
      std::fprintf(stderr, "bare Chromium's page did not load\n");
      return std::nullopt;
    }
    Start measured{since_ms(start)};
    std::this_thread::sleep_for(kSettle);
    const auto tree = orvanta::bench::process_tree(browser.value()->pid());
    measured.pss_kib = orvanta::bench::tree_pss_kib(tree);
    browser.value().reset();  // stops its whole process group
    orvanta::bench::until_tree_gone(tree, 10s);
    std::filesystem::remove_all(profile);
    return measured;
  };
  // A WebKitGTK run, the program or the bare one, in the same conditions.
  const auto webkitgtk = [&](const std::string& command, const std::vector<std::string>& arguments,
                             const char* what) -> std::optional<Start> {
    const auto start = Clock::now();
    orvanta::bench::WebKitRun run(command, arguments, display->name(),
                                  {{"ORVANTA_HARNESS_CONFIG", program_config.dump()}});
    if (!loaded.wait_for_next(30s)) {
      std::fprintf(stderr, "%s's page did not load:\n%s\n", what, run.program().error_output().c_str());
      return std::nullopt;
    }
    Start measured{since_ms(start)};
    std::this_thread::sleep_for(kSettle);
    measured.pss_kib = run.tree_pss_kib();
    return measured;
  };

  Rounds chromium_rounds, webkitgtk_rounds;
  for (int round = 0; round < rounds; ++round) {
    // Each pair takes turns at going first, so that neither always meets a machine just left busy.
    const bool program_first = round % 2 == 0;
    const auto pair = [&](const auto& program, const auto& bare, Rounds& into) {
      std::optional<Start> program_start, bare_start;
      for (const bool program_turn : {program_first, !program_first}) {
        (program_turn ? program_start : bare_start) = program_turn ? program() : bare();
        if (!(program_turn ? program_start : bare_start)) return false;
      }
      into.add(*program_start, *bare_start);
      return true;
    };
    if (run_chromium && !pair(chromium_program, bare_chromium, chromium_rounds)) return 1;
#ifdef ORVANTA_WEBKITGTK_HARNESS_PROGRAM
    if (run_webkitgtk &&
        !pair([&] { return webkitgtk(ORVANTA_WEBKITGTK_HARNESS_PROGRAM, {}, "the WebKitGTK program"); },
              [&] {
                return webkitgtk(ORVANTA_WEBKITGTK_BARE_PROGRAM, {origin + "/#/square", "1280x720"},
                                 "the bare WebKitGTK program");
              },
              webkitgtk_rounds)) {
      return 1;
    }
#endif
  }
  display.reset();

  std::vector<double> scheme_ms;
  std::vector<double> plain_ms;
  if (run_chromium) {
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
  }
  server.stop();
  serving.join();

  std::error_code error;
  const std::string stripped = "/tmp/orvanta-bench-stripped";
  std::filesystem::copy_file(ORVANTA_PROGRAM, stripped, std::filesystem::copy_options::overwrite_existing, error);
  const std::string strip = "strip " + stripped;
  const bool stripped_ok = !error && std::system(strip.c_str()) == 0;
  const auto size = stripped_ok ? std::filesystem::file_size(stripped) : 0;
  std::filesystem::remove(stripped, error);

  std::printf("start-up to the page's load event and the process tree's memory a second later, "
              "medians of %d alternating rounds (ratios: median of the rounds' own):\n", rounds);
  if (run_chromium) print_rounds("chromium", "bare chromium", chromium_rounds, "-");
  if (run_webkitgtk) print_rounds("webkitgtk", "bare webkitgtk", webkitgtk_rounds, "<= 1.10");
  if (!run_chromium) return 0;
  std::printf("program peak RSS without the browser: %.1f MB (goal <= 12 MB)\n", program_peak_kib / 1024.0);
  std::printf("stripped executable: %.1f KiB\n", static_cast<double>(size) / 1024.0);
  std::printf("start page load (navigation start to load event), median of %d alternating rounds:\n", rounds);
  std::printf("  local content scheme  %8.1f ms\n", median(scheme_ms));
  std::printf("  plain loopback HTTP   %8.1f ms\n", median(plain_ms));
  std::printf("  ratio                 %8.3f (goal <= 1.10)\n", median(scheme_ms) / median(plain_ms));
  return 0;
}
