/*
 * Starts a loopback server first, since its port becomes the origin written into the script and
 * the program's configuration, then runs the program in a throwaway home. The `/result` handler,
 * on a server thread, hands the posted JSON to the waiting caller through a mutex and a condition
 * variable. The program is stopped before the server, and the result is read without the lock only
 * once the server thread has joined.
 */
#include "start_page_measurement.h"

#include <signal.h>
#include <unistd.h>

#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <thread>

#include "program_run.h"

namespace orvanta::bench {

std::string replaced(std::string text, const std::string& marker, const std::string& value) {
  // The search resumes behind the inserted value, so a value containing the marker is not expanded
  // again: "a%X%b%X%" with "12" becomes "a12b%X%", searched from index 3.
  for (auto at = text.find(marker); at != std::string::npos; at = text.find(marker, at + value.size())) {
    text.replace(at, marker.size(), value);
  }
  return text;
}

std::optional<nlohmann::json> measure_on_start_page(const std::string& script,
                                                    const std::function<void(httplib::Server&)>& mount,
                                                    std::chrono::seconds timeout) {
  std::mutex mutex;
  std::condition_variable arrived;
  std::optional<nlohmann::json> results;
  httplib::Server server;
  server.Post("/result", [&](const httplib::Request& request, httplib::Response&) {
    std::lock_guard lock(mutex);
    // Malformed JSON gives a discarded value instead of an exception; it still ends the wait, and
    // the object check at the end turns it into nullopt.
    results = nlohmann::json::parse(request.body, nullptr, false);
    arrived.notify_all();
  });
  if (mount) mount(server);
  const int port = server.bind_to_any_port("127.0.0.1");
  std::thread serving([&] { server.listen_after_bind(); });
  const std::string origin = "http://127.0.0.1:" + std::to_string(port);

  char pattern[] = "/tmp/orvanta-bench-page-XXXXXX";
  const std::filesystem::path home = ::mkdtemp(pattern);
  const nlohmann::json config = {{"remoteOrigin", origin},
                                 {"windows", {{{"url", "index.html"}}}},
                                 {"testScripts", {replaced(script, "%ORIGIN%", origin)}},
                                 {"browserArguments", {"--disable-features=LocalNetworkAccessChecks"}}};
  {
    e2e::ProgramRun program(ORVANTA_HARNESS_PROGRAM, {},
                            {{"ORVANTA_HARNESS_CONFIG", config.dump()},
                             {"HOME", home.string()},
                             {"XDG_DATA_HOME", (home / "share").string()},
                             {"XDG_CONFIG_HOME", (home / "config").string()}});
    std::unique_lock lock(mutex);
    const bool measured = arrived.wait_for(lock, timeout, [&] { return results.has_value(); });
    lock.unlock();
    program.signal(SIGTERM);
    program.wait(std::chrono::seconds(20));
    if (!measured) std::fprintf(stderr, "no results; the program said:\n%s\n", program.error_output().c_str());
  }
  server.stop();
  serving.join();
  std::filesystem::remove_all(home);
  if (results && !results->is_object()) return std::nullopt;
  return results;
}

}  // namespace orvanta::bench
