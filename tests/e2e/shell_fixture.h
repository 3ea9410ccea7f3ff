#pragma once
// A fixture for running the shell end to end: the demo site on a loopback server as the remote
// application, a private home folder, and the test program started with a configuration.

#include <gtest/gtest.h>
#include <httplib.h>

#include <condition_variable>
#include <deque>
#include <filesystem>
#include <memory>
#include <mutex>
#include <thread>

#include <nlohmann/json.hpp>

#include "program_run.h"

namespace orvanta::e2e {

// The text with every `marker` in it replaced by `value`: pages' scripts learn run-time values so.
std::string replaced_all(std::string text, const std::string& marker, const std::string& value);

// The text with the program's addresses in the form the engine under test gives pages: the cases
// are written with the intercepted forms ("http://ipc.localhost/", "http://orvanta.localhost"),
// which the WebKitGTK backend serves as custom schemes ("ipc://localhost/", "orvanta://localhost").
std::string engine_addresses(std::string text);

// Page helpers: core() is the global API object's core namespace; settle(promise, ms) reports how a
// call settled ({ok}, {error} or {none} when it never did); report(results) sends results to the
// test as a check-in of the demo site at the origin.
std::string probe_helpers(const std::string& origin);

class ShellFixture : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Starts the test program; the configuration gets the loopback origin unless it names one.
  std::unique_ptr<ProgramRun> launch(nlohmann::json config = nlohmann::json::object(),
                                     std::map<std::string, std::string> environment = {});

  // Starts the test program on the local start page with the script in every document; the start
  // page may report to the loopback server across origins. With test_input it may type into itself
  // or resize its window through the harness.
  std::unique_ptr<ProgramRun> launch_start_page(const std::string& script, bool test_input = false,
                                                std::map<std::string, std::string> environment = {});

  // The next check-in of a demo page, or nothing after the timeout.
  std::optional<nlohmann::json> next_checkin(std::chrono::milliseconds timeout = std::chrono::seconds(20));
  // Pages that check in from now on are asked to close their window.
  void close_windows_on_checkin(bool close) { close_on_checkin_ = close; }

  std::string origin() const { return "http://127.0.0.1:" + std::to_string(port_); }
  // The web view's profile folder; every browser process of a run names it on its command line.
  std::string profile_folder() const;

  // Serves a small page at the path that runs the script, under the content policy if one is given.
  void serve_page(const std::string& path, const std::string& script, const std::string& csp = {});

  std::filesystem::path home_;
  // The loopback server; tests may add pages of their own before they launch.
  httplib::Server server_;

 private:
  std::thread server_thread_;
  int port_ = 0;
  std::mutex mutex_;
  std::condition_variable arrived_;
  std::deque<nlohmann::json> checkins_;
  std::atomic<bool> close_on_checkin_{false};
};

}  // namespace orvanta::e2e
