#include "shell_fixture.h"

#include <cstdlib>

#include "demo_site.h"
#include "virtual_display.h"

namespace orvanta::e2e {

void ShellFixture::SetUp() {
  // mkdtemp replaces the X characters in place, so this has to be a writable array and not a
  // pointer to a literal.
  char pattern[] = "/tmp/orvanta-e2e-XXXXXX";
  ASSERT_NE(::mkdtemp(pattern), nullptr);
  home_ = pattern;
  ASSERT_TRUE(demo::mount_demo_site(server_, ORVANTA_DEMO_DIR, [this](const nlohmann::json& report) {
    {
      std::lock_guard lock(mutex_);
      checkins_.push_back(report);
    }
    arrived_.notify_all();
    // The reply tells the page whether to close its window; the flag is atomic because the test
    // thread sets it while server threads read it.
    return nlohmann::json{{"close", close_on_checkin_.load()}};
  }));
  // The system picks a free port, so runs can go side by side, and the port is known before the
  // server thread starts.
  port_ = server_.bind_to_any_port("127.0.0.1");
  ASSERT_GT(port_, 0);
  server_thread_ = std::thread([this] { server_.listen_after_bind(); });
}

void ShellFixture::TearDown() {
  // Whatever the test did, no browser process of this run may outlive it.
  const auto left = wait_until_gone(profile_folder(), std::chrono::seconds(10));
  EXPECT_TRUE(left.empty()) << left.size() << " browser processes left behind";
  for (pid_t pid : left) ::kill(pid, SIGKILL);
#ifdef ORVANTA_E2E_ENGINE_WEBKITGTK
  // WebKit's processes name no profile on their command lines; they carry the run's home folder in
  // their environment, inherited from the program.
  const auto engine_left = wait_until_none_with_environment("HOME=" + home_.string(), std::chrono::seconds(10));
  EXPECT_TRUE(engine_left.empty()) << engine_left.size() << " processes of the run left behind";
  for (pid_t pid : engine_left) ::kill(pid, SIGKILL);
#endif
  server_.stop();
  if (server_thread_.joinable()) server_thread_.join();
  std::error_code ignored;
  std::filesystem::remove_all(home_, ignored);
}

std::string ShellFixture::profile_folder() const {
  return (home_ / "share" / "com.vorix.app").string();
}

std::string engine_addresses(std::string text) {
#ifdef ORVANTA_E2E_ENGINE_WEBKITGTK
  const std::pair<const char*, const char*> forms[] = {
      {"location.hostname === \"orvanta.localhost\"", "location.protocol === \"orvanta:\""},
      {"location.hostname !== \"orvanta.localhost\"", "location.protocol !== \"orvanta:\""},
      {"location.hostname === 'orvanta.localhost'", "location.protocol === 'orvanta:'"},
      {"http://ipc.localhost/", "ipc://localhost/"},
      {"https://ipc.localhost/", "ipc://localhost/"},
      {"http://orvanta.localhost", "orvanta://localhost"},
      {"https://orvanta.localhost", "orvanta://localhost"},
  };
  for (const auto& [windows_form, engine_form] : forms) text = replaced_all(std::move(text), windows_form, engine_form);
#endif
  return text;
}

std::unique_ptr<ProgramRun> ShellFixture::launch(nlohmann::json config,
                                                 std::map<std::string, std::string> environment) {
  if (!config.contains("remoteOrigin")) config["remoteOrigin"] = origin();
  if (auto scripts = config.find("testScripts"); scripts != config.end() && scripts->is_array()) {
    for (auto& script : *scripts) {
      if (script.is_string()) script = engine_addresses(script.get<std::string>());
    }
  }
  if (auto windows = config.find("windows"); windows != config.end() && windows->is_array()) {
    for (auto& window : *windows) {
      if (window.is_object() && window.contains("url") && window["url"].is_string()) {
        window["url"] = engine_addresses(window["url"].get<std::string>());
      }
    }
  }
#ifdef ORVANTA_E2E_ENGINE_WEBKITGTK
  // WebKitGTK has no headless mode: its windows go to one X display of the test process's own,
  // unless the case brings its own.
  static VirtualDisplay shared_display;
  if (!shared_display.name().empty()) environment.emplace("DISPLAY", shared_display.name());
  // Built with sanitizers, the program holds GTK's and WebKit's lifelong caches for leaks.
  environment.emplace("LSAN_OPTIONS",
                      "print_suppressions=0:suppressions=" ORVANTA_SOURCE_DIR "/tests/e2e/webkitgtk.lsan.supp");
#endif
  environment.emplace("ORVANTA_HARNESS_CONFIG", config.dump());
  environment.emplace("HOME", home_.string());
  environment.emplace("XDG_DATA_HOME", (home_ / "share").string());
  environment.emplace("XDG_CONFIG_HOME", (home_ / "config").string());
  return std::make_unique<ProgramRun>(ORVANTA_HARNESS_PROGRAM, std::vector<std::string>{}, environment);
}

std::unique_ptr<ProgramRun> ShellFixture::launch_start_page(const std::string& script, bool test_input,
                                                            std::map<std::string, std::string> environment) {
  return launch({{"windows", {{{"url", "index.html"}}}},
                 {"testScripts", {script}},
                 {"testInput", test_input},
                 {"browserArguments", {"--disable-features=LocalNetworkAccessChecks"}}},
                std::move(environment));
}

std::optional<nlohmann::json> ShellFixture::next_checkin(std::chrono::milliseconds timeout) {
  std::unique_lock lock(mutex_);
  // The condition is tested before waiting, so a report that arrived earlier is returned at once.
  if (!arrived_.wait_for(lock, timeout, [this] { return !checkins_.empty(); })) return std::nullopt;
  auto report = checkins_.front();
  checkins_.pop_front();
  return report;
}

std::string replaced_all(std::string text, const std::string& marker, const std::string& value) {
  // The search goes on behind the inserted value, so a value that contains the marker is not
  // replaced again without end. The marker must not be empty.
  for (auto at = text.find(marker); at != std::string::npos; at = text.find(marker, at + value.size())) {
    text.replace(at, marker.size(), value);
  }
  return text;
}

namespace {

// Runs each call and reports how it settled; a call that never settles reports "no answer".
constexpr const char* kProbeHelpers = R"(
const core = () => window.__ORVANTA__.core;
function settle(promise, ms = 3000) {
  return Promise.race([
    promise.then((value) => ({ ok: value }), (error) => ({ error: String(error) })),
    new Promise((resolve) => setTimeout(() => resolve({ none: true }), ms)),
  ]);
}
// A simple request, so pages of any origin can report without a preflight.
async function report(results) {
  await fetch(")" "%ORIGIN%" R"(/demo/checkin", { method: "POST", mode: "no-cors",
                                     body: JSON.stringify(results) });
}
)";


}  // namespace

std::string probe_helpers(const std::string& origin) {
  return replaced_all(kProbeHelpers, "%ORIGIN%", origin);
}

void ShellFixture::serve_page(const std::string& path, const std::string& script,
                              const std::string& csp) {
  const std::string page = "<!doctype html><title>probe</title><script>" + engine_addresses(script) + "</script>";
  server_.Get(path, [page, csp](const httplib::Request&, httplib::Response& response) {
    if (!csp.empty()) response.set_header("Content-Security-Policy", csp);
    response.set_content(page, "text/html");
  });
}

}  // namespace orvanta::e2e
