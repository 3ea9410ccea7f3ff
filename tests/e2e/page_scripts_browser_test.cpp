// The bridge's page side in a real browser, without the shell: a loopback server serves a page that
// carries the assembled page scripts and a stand-in message port, and plays the request channel
// itself (the browser maps ipc.localhost to it). The page runs its checks and posts the results.

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <thread>

#include <nlohmann/json.hpp>

#include "bridge/bridge_names.h"
#include "bridge/local_hosts.h"
#include "bridge/page_scripts/page_scripts.h"
#include "bridge/permissions/permission_manifest.h"
#include "bridge/commands/answer_shape.h"
#include "groups/builtin_tables.h"
#include "program_run.h"

namespace orvanta::e2e {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Z85 text, chosen to need escaping in HTML and to look like a script slot.
constexpr const char* kKey = "</script>$$a$$012345";

// Binary mode keeps the bytes as they are. A file that cannot be opened gives an empty string, not
// an error, which is why SetUp asserts that each script it loads is not empty.
std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Turns "plugin%3Atest%7Creject" into "plugin:test|reject". The two characters after a percent
// sign must be hex digits, since std::stoi throws when it can read no number. A plus sign stays a
// plus sign.
std::string percent_decode(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // A percent sign with fewer than two characters after it is copied as it stands: in "a%4", i
    // is 1 and 1 + 2 is not below 3.
    if (text[i] == '%' && i + 2 < text.size()) {
      out += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

// Both page(), which counts the scripts, and the /scripts route, which serves them one at a time,
// call this, so a variant must give the same inputs each time or the indexes would not line up. A
// variant other than "windows" or "api", such as "top", takes the Linux branch.
PageScriptInputs inputs_for(const std::string& variant) {
  PageScriptInputs inputs;
  inputs.webview_label = "main";
  if (variant == "windows" || variant == "api") {
    inputs.window_label = "main";
    inputs.os_name = "windows";
    inputs.pattern = variant == "api" ? "brownfield" : "isolation";
    inputs.plugin_scripts = {{"path", path_group_script("\\", ";")}};
    if (variant == "api") inputs.plugin_scripts.push_back({"event", event_group_script()});
  } else {
    // The quote would end a JavaScript string early if the label were put into a script unescaped,
    // so this label reaches the page intact only through proper quoting.
    inputs.window_label = "a\"b</script>c";
    inputs.os_name = "linux";
    inputs.plugin_scripts = {{"path", path_group_script("/", ":")},
                             {"event", event_group_script()},
                             {"window", drag_region_script("linux")}};
  }
  // The api page carries the link opener's addition too, as the program places it.
  inputs.global_api_scripts =
      variant == "api" ? global_page_scripts(builtin_answer_shapes()) : std::vector<std::string>{global_api_script(builtin_answer_shapes())};
  return inputs;
}

// {group: [command, …]} from the permission manifests the program is built with: every command
// that each built-in group has.
json group_commands() {
  // Starts as an object, so that with no manifest the page still receives {} and not null.
  json groups = json::object();
  for (const auto& file : fs::directory_iterator(fs::path(ORVANTA_SOURCE_DIR) / "shell" / "permissions")) {
    // With exceptions off, text that does not parse becomes a discarded value; that has no "key"
    // either, so the next line passes over it.
    const json text = json::parse(read_file(file.path()), nullptr, false);
    if (!text.contains("key")) continue;  // the capability
    auto manifest = parse_permission_manifest(text);
    if (!manifest) {
      // A non-fatal failure: the test is marked as failed, but the remaining manifests are still
      // read and the page still gets its table.
      ADD_FAILURE() << file.path() << ": " << manifest.error();
      continue;
    }
    for (const auto& permission : manifest->permissions) {
      // The first push_back turns the null that operator[] creates into an array. A command that
      // two permissions of a group allow is listed twice.
      for (const auto& command : permission.allowed_commands) groups[manifest->plugin_name()].push_back(command);
    }
  }
  return groups;
}

// A browser in a process group of its own, so that ending the group ends every helper it started.
class HeadlessBrowser {
 public:
  // The resolver rule sends the request channel's host to this test's own port, so the bridge's
  // requests reach answer_request although their URL names another host. The profile path also
  // serves the destructor, to find processes that are left.
  HeadlessBrowser(const std::string& url, int port, const fs::path& profile) : profile_(profile) {
    std::vector<std::string> arguments = {"/usr/bin/chromium",
                                          "--headless",
                                          "--no-sandbox",
                                          "--disable-gpu",
                                          "--no-first-run",
                                          "--no-default-browser-check",
                                          "--disable-background-networking",
                                          "--disable-component-update",
                                          "--disable-sync",
                                          "--host-resolver-rules=MAP " +
                                              std::string(local_hosts::kRequestChannel) +
                                              " 127.0.0.1:" + std::to_string(port),
                                          "--user-data-dir=" + profile.string(),
                                          url};
    // The pointers refer to the strings in `arguments`, which must not change from here on. The
    // list is built before the fork because the server thread already runs: a child forked from a
    // process with several threads should not allocate memory before it calls execv.
    std::vector<char*> argv;
    for (auto& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    // Parent and child both call setpgid, so the group exists whichever of them runs first; the
    // destructor signals the group by the negated pid.
    pid_ = ::fork();
    if (pid_ == 0) {
      ::setpgid(0, 0);
      // The browser's own output is discarded. If execv fails, _exit ends the child at once with
      // 127, without running the test program's exit handlers a second time.
      const int quiet = ::open("/dev/null", O_WRONLY);
      ::dup2(quiet, 1);
      ::dup2(quiet, 2);
      ::execv(argv[0], argv.data());
      ::_exit(127);
    }
    ::setpgid(pid_, pid_);
  }

  // Asks the group to end, forces it after a grace period, then looks for leftovers. The tests
  // keep the browser in an inner block, so this runs before they read the results and before
  // TearDown removes the profile folder, also when an ASSERT leaves the block early.
  ~HeadlessBrowser() {
    if (pid_ <= 0) return;
    ::kill(-pid_, SIGTERM);
    // Waits up to 50 times 100 ms, five seconds. waitpid gives 0 while the browser still runs;
    // once it has been reaped here, the blocking waitpid further down finds no child and returns
    // at once.
    for (int tries = 0; tries < 50 && ::waitpid(pid_, nullptr, WNOHANG) == 0; ++tries) {
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    ::kill(-pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
    // A process still found by the profile path fails the test and is killed, so that it does not
    // outlive the run.
    for (pid_t left : wait_until_gone(profile_.string(), std::chrono::seconds(10))) {
      ADD_FAILURE() << "browser process " << left << " left behind";
      ::kill(left, SIGKILL);
    }
  }

 private:
  fs::path profile_;
  // Stays at -1 when the fork fails, and the destructor then signals nothing.
  pid_t pid_ = -1;
};

// The server's threads and the test's thread meet here: handlers store what the page posts in
// results_ and what the bridge sent in log_, both under mutex_, and a test starts a browser, waits
// on arrived_ and then judges the two.
class PageScriptsInBrowser : public ::testing::Test {
 protected:
  // The scripts are loaded and the routes mounted before the server thread starts, so handlers can
  // read these members without a lock; nothing changes them afterwards. A failed assertion returns
  // before the thread exists, a state that TearDown allows for.
  void SetUp() override {
    // mkdtemp writes the chosen name over the X characters, so this must be a writable array and
    // not a pointer to a literal.
    char pattern[] = "/tmp/orvanta-page-scripts-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    folder_ = pattern;
    checks_ = read_file(fs::path(__FILE__).parent_path() / "page_scripts_checks.js");
    ASSERT_FALSE(checks_.empty());
    api_checks_ = read_file(fs::path(__FILE__).parent_path() / "global_api_checks.js");
    ASSERT_FALSE(api_checks_.empty());
    api_shape_ = read_file(fs::path(__FILE__).parent_path() / "global_api_shape.js");
    ASSERT_FALSE(api_shape_.empty());
    mount();
    // Binding apart from listening makes the port known before the thread starts, so the tests can
    // put it into their URLs.
    port_ = server_.bind_to_any_port("127.0.0.1");
    ASSERT_GT(port_, 0);
    server_thread_ = std::thread([this] { server_.listen_after_bind(); });
  }

  void TearDown() override {
    // A stop that comes before the server listens is lost and the listen never ends; a case that
    // is skipped at once gets here that early.
    for (int tries = 0; tries < 1000 && server_thread_.joinable() && !server_.is_running(); ++tries)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // The thread must be joined before the fixture goes away: destroying a joinable std::thread
    // ends the whole program, and the handlers use the fixture's members.
    server_.stop();
    if (server_thread_.joinable()) server_thread_.join();
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
  }

  std::string page(const std::string& variant) const {
    std::string html = "<!doctype html><html><head><meta charset=\"utf-8\">";
    html += "<script src=\"/names.js?variant=" + variant +
            "\"></script><script src=\"/port.js\"></script>";
    // Assembled here only for their number; with three scripts the page asks for /scripts/top/0 to
    // /scripts/top/2, and the route assembles them again.
    const auto count = assemble_page_scripts(invoke_, inputs_for(variant)).size();
    for (std::size_t i = 0; i < count; ++i) {
      html += "<script src=\"/scripts/" + variant + "/" + std::to_string(i) + "\"></script>";
    }
    if (variant == "api") html += "<script src=\"/api_shape.js\"></script>";
    html += std::string("<script src=\"/") + (variant == "api" ? "api_checks" : "checks") +
            ".js\"></script></head><body>";
    // The frame loads the windows variant in the same visit, so one browser run covers both
    // variants and yields the two parts that BridgeBehavesInThePage waits for.
    if (variant == "top") html += "<iframe src=\"/page?variant=windows\"></iframe>";
    return html + "</body></html>";
  }

  // Hands the C++ constants to the page's checks, so that a renamed constant reaches them without
  // an edit. The JSON text is a valid JavaScript expression, and as it is served as a script of
  // its own, the closing tag inside the key ends nothing.
  std::string names(const std::string& variant) const {
    namespace names = bridge_names;
    const json test = {{"variant", variant},
                       {"key", kKey},
                       {"names",
                        {{"internals", names::kInternalsObject},
                         {"globalApi", names::kGlobalApiObject},
                         {"marker", names::kMarkerProperty},
                         {"toIpcHook", names::kToIpcHook},
                         {"channelPrefix", names::kChannelArgumentPrefix},
                         {"dragRegion", names::kDragRegionAttribute},
                         {"invokeKeyField", names::kInvokeKeyField},
                         {"eventGroupInternals", kEventGroupInternals}}}};
    json with_table = test;
    // Only the api checks compare wrappers with the table and the groups; the other variants are
    // spared reading the manifests.
    if (variant == "api") {
      with_table["table"] = builtin_answer_shapes();
      with_table["groups"] = group_commands();
    }
    return "window.__TEST__ = " + with_table.dump() + ";";
  }

  // The native side's stand-in: answers by command, and echoes what arrived.
  void answer_request(const httplib::Request& request, httplib::Response& response) {
    namespace names = bridge_names;
    response.set_header("Access-Control-Allow-Origin", "*");
    response.set_header("Access-Control-Expose-Headers", names::kOutcomeHeader);
    // Drops the leading slash and decodes the rest for the comparisons below, while the echo keeps
    // the raw target so that the page can check the encoding itself.
    const std::string command = percent_decode(request.target.substr(1));
    json echo = {{"target", request.target},
                 {"contentType", request.get_header_value("Content-Type")},
                 {"callback", request.get_header_value(names::kCallbackHeader)},
                 {"error", request.get_header_value(names::kErrorHeader)},
                 {"extra", request.get_header_value("X-Extra")},
                 {"keyOk", request.get_header_value(names::kInvokeKeyHeader) == kKey}};
    // An exact comparison: a content type with a charset added would be echoed as bytes.
    if (echo["contentType"] == "application/json") {
      echo["json"] = json::parse(request.body.empty() ? "{}" : request.body, nullptr, false);
    } else {
      echo["bytes"] = json::array();
      // The cast keeps the numbers between 0 and 255; where char is signed, the byte 0xff would
      // otherwise be echoed as -1.
      for (char byte : request.body) echo["bytes"].push_back(static_cast<unsigned char>(byte));
    }
    {
      std::lock_guard lock(mutex_);
      log_.push_back(echo);
    }
    // A refusal is a delivered answer: the HTTP status stays 200 and only the outcome header says
    // "error". The "fail" case below is the opposite, a 500 without an outcome header.
    if (command == "plugin:test|reject") {
      response.set_header(names::kOutcomeHeader, "error");
      response.set_content("\"refused\"", "application/json");
    } else if (command == "plugin:test|fail") {
      response.status = 500;
      response.set_content("missing Origin header", "text/plain");
    } else if (command == "plugin:test|text") {
      response.set_header(names::kOutcomeHeader, "ok");
      response.set_content("plain answer", "text/plain");
    } else if (command == "plugin:test|bytes") {
      response.set_header(names::kOutcomeHeader, "ok");
      // The length is given because the text starts with a zero byte, at which a plain C string
      // would end.
      response.set_content(std::string("\x00\x01\xff", 3), "application/octet-stream");
    } else if (command == "plugin:test|broken") {
      // Declared as JSON and marked as successful, yet cut short, so the page meets an answer that
      // it cannot parse.
      response.set_header(names::kOutcomeHeader, "ok");
      response.set_content("{broken", "application/json");
    } else {
      response.set_header(names::kOutcomeHeader, "ok");
      response.set_content(echo.dump(), "application/json");
    }
  }

  // The server tries handlers in the order they were added, so "/result" must come before the
  // catch-all POST route; otherwise the page's reports would be answered as commands and a test
  // would wait until its timeout.
  void mount() {
    server_.Get("/page", [this](const httplib::Request& request, httplib::Response& response) {
      response.set_content(page(request.get_param_value("variant")), "text/html");
    });
    server_.Get("/names.js", [this](const httplib::Request& request, httplib::Response& response) {
      response.set_content(names(request.get_param_value("variant")), "text/javascript");
    });
    // Stands in for the native message port: it records each text and answers through runCallback
    // on a later turn, once postMessage has returned. The "via" value lets the page tell this road
    // from the request channel, whose answers come from answer_request.
    server_.Get("/port.js", [](const httplib::Request&, httplib::Response& response) {
      const std::string internals = json(bridge_names::kInternalsObject).dump();
      response.set_content(
          "window.chrome = window.chrome || {};\n"
          "window.__TEST_PORT__ = { sent: [] };\n"
          "window.chrome.webview = { postMessage(text) {\n"
          "  window.__TEST_PORT__.sent.push(text);\n"
          "  const message = JSON.parse(text);\n"
          "  setTimeout(() => window[" +
              internals +
              "].runCallback(message.callback,\n"
              "    { via: 'message channel' }), 0);\n"
              "} };\n",
          "text/javascript");
    });
    server_.Get(R"(/scripts/(\w+)/(\d+))", [this](const httplib::Request& request,
                                                  httplib::Response& response) {
      const auto scripts = assemble_page_scripts(invoke_, inputs_for(request.matches[1]));
      const auto index = std::stoul(request.matches[2]);
      // With three scripts, index 2 is the last one served and 3 gives a 404.
      if (index >= scripts.size()) {
        response.status = 404;
        return;
      }
      response.set_content(scripts[index], "text/javascript");
    });
    server_.Get("/checks.js", [this](const httplib::Request&, httplib::Response& response) {
      response.set_content(checks_, "text/javascript");
    });
    server_.Get("/api_checks.js", [this](const httplib::Request&, httplib::Response& response) {
      response.set_content(api_checks_, "text/javascript");
    });
    server_.Get("/api_shape.js", [this](const httplib::Request&, httplib::Response& response) {
      response.set_content(api_shape_, "text/javascript");
    });
    server_.Get("/log", [this](const httplib::Request&, httplib::Response& response) {
      std::lock_guard lock(mutex_);
      response.set_content(log_.dump(), "application/json");
    });
    server_.Post("/result", [this](const httplib::Request& request, httplib::Response&) {
      {
        // Keyed by part, so a part posted twice replaces its earlier result and does not raise the
        // count that wait_for_parts looks at. A body that does not parse is stored as a discarded
        // value, which the tests' is_array and is_object checks turn down.
        std::lock_guard lock(mutex_);
        results_[request.get_param_value("part")] = json::parse(request.body, nullptr, false);
      }
      arrived_.notify_all();
    });
    // Answers the browser's preflight, which it sends before a cross-origin request with custom
    // headers such as the key's; without these permissions the POST itself would not be sent.
    server_.Options(R"(/.*)", [](const httplib::Request&, httplib::Response& response) {
      response.set_header("Access-Control-Allow-Origin", "*");
      response.set_header("Access-Control-Allow-Headers", "*");
    });
    server_.Post(R"(/.*)", [this](const httplib::Request& request, httplib::Response& response) {
      answer_request(request, response);
    });
  }

  // The predicate is tested before the first wait, so reports that arrived earlier count, and a
  // spurious wake-up goes back to waiting. False means that the time ran out.
  bool wait_for_parts(std::size_t parts, std::chrono::seconds timeout) {
    std::unique_lock lock(mutex_);
    return arrived_.wait_for(lock, timeout, [this, parts] { return results_.size() == parts; });
  }

  // Waits for a name and not a number, as the api page is the source of both "api" and "shape" and
  // each test needs just one of them.
  bool wait_for_part(const std::string& part, std::chrono::seconds timeout) {
    std::unique_lock lock(mutex_);
    return arrived_.wait_for(lock, timeout, [this, &part] { return results_.count(part) == 1; });
  }

  fs::path folder_;
  std::string checks_;
  std::string api_checks_;
  std::string api_shape_;
  // Built from the same key that answer_request compares with, which is what gives "keyOk" its
  // meaning.
  InvokeScript invoke_{kKey};
  httplib::Server server_;
  std::thread server_thread_;
  int port_ = 0;
  std::mutex mutex_;
  std::condition_variable arrived_;
  std::map<std::string, json> results_;
  // An array from the start, so that /log answers [] before the first request.
  json log_ = json::array();
};

TEST_F(PageScriptsInBrowser, BridgeBehavesInThePage) {
  {
    HeadlessBrowser browser("http://127.0.0.1:" + std::to_string(port_) + "/page?variant=top",
                            port_, folder_ / "profile");
    ASSERT_TRUE(wait_for_parts(2, std::chrono::seconds(60))) << "the page did not report";
  }
  std::lock_guard lock(mutex_);
  for (const auto& [part, results] : results_) {
    ASSERT_TRUE(results.is_array()) << part;
    // A lower bound, so that a run that stops early cannot pass on the few checks it made: 60
    // results from the top page fail, 61 pass.
    EXPECT_GT(results.size(), part == "top" ? 60u : 3u) << part;
    for (const auto& result : results) {
      // A result without an "ok" field counts as failed.
      EXPECT_TRUE(result.value("ok", false))
          << part << ": " << result.value("name", "") << " " << result.value("detail", "");
    }
  }
  // Covers the requests of the page and of its frame, since both reach the same server.
  for (const auto& entry : log_) {
    EXPECT_TRUE(entry["keyOk"].get<bool>()) << entry["target"];
  }
}

// Every namespace and member of the global API object, each wrapper calling one command of its
// group with the table's keys under mockIPC, the dpi conversions, the creation events and the mocks.
TEST_F(PageScriptsInBrowser, GlobalApiObjectCallsItsCommands) {
  {
    HeadlessBrowser browser("http://127.0.0.1:" + std::to_string(port_) + "/page?variant=api", port_,
                            folder_ / "profile");
    ASSERT_TRUE(wait_for_part("api", std::chrono::seconds(60))) << "the page did not report";
  }
  std::lock_guard lock(mutex_);
  const json& results = results_["api"];
  ASSERT_TRUE(results.is_array());
  for (const auto& result : results) {
    EXPECT_TRUE(result.value("ok", false)) << result.value("name", "") << " " << result.value("detail", "");
  }
  for (const auto& entry : log_) {
    EXPECT_TRUE(entry["keyOk"].get<bool>()) << entry["target"];
  }
}

// What the type declarations' check needs beyond the browser: node, and the TypeScript compiler
// that `npm ci` installs in the source folder. Empty when both are there.
std::string missing_for_type_check() {
  // Checks the compiler first and node second, and names only the first one missing.
  const fs::path compiler = fs::path(ORVANTA_SOURCE_DIR) / "node_modules" / "typescript" / "package.json";
  if (!fs::exists(compiler)) return "the TypeScript compiler (" + compiler.string() + ")";
  const char* path = std::getenv("PATH");
  // An unset PATH is read as an empty one, so the loop finds no folder and node is reported as
  // missing.
  std::istringstream folders(path ? path : "");
  for (std::string folder; std::getline(folders, folder, ':');) {
    if (!folder.empty() && ::access((fs::path(folder) / "node").c_str(), X_OK) == 0) return {};
  }
  return "node";
}

// The real object's namespaces, members, classes (static and instance names) and enumerations
// (entries and values) against global_api.d.ts, the two written separately: the page reports the
// shape, and a node script reads the declarations with the TypeScript compiler (`npm ci` installs
// it) and names each difference. Without the compiler it is skipped with the reason (ctest label
// "typescript"), except under CI, where that is a failure.
TEST_F(PageScriptsInBrowser, GlobalApiObjectMatchesItsTypeDeclarations) {
  // Decided before a browser is started. FAIL and GTEST_SKIP both return from the test, and CI
  // must hold exactly "true" for the failure; a value of "1" still skips.
  if (const std::string missing = missing_for_type_check(); !missing.empty()) {
    const std::string reason = "needs " + missing + ": run `npm ci --no-audit --no-fund` in the source folder";
    const char* ci = std::getenv("CI");
    if (ci && std::string(ci) == "true") FAIL() << reason;
    GTEST_SKIP() << reason;
  }
  {
    HeadlessBrowser browser("http://127.0.0.1:" + std::to_string(port_) + "/page?variant=api", port_,
                            folder_ / "profile");
    ASSERT_TRUE(wait_for_part("shape", std::chrono::seconds(60))) << "the page did not report";
  }
  const fs::path shape_file = folder_ / "global_api_shape.json";
  {
    std::lock_guard lock(mutex_);
    ASSERT_TRUE(results_["shape"].is_object()) << "the page could not read the object's shape";
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // node script opens it.
    std::ofstream(shape_file) << results_["shape"].dump(1);
  }
  const fs::path source(ORVANTA_SOURCE_DIR);
  // env looks node up on PATH, the same place that missing_for_type_check searched.
  ProgramRun compare("/usr/bin/env",
                     {"node", (source / "tests" / "types" / "compare_api_shape.js").string(),
                      (source / "shell" / "bridge" / "page_scripts" / "scripts" / "global_api.d.ts").string(),
                      shape_file.string()},
                     {});
  const auto status = compare.wait(std::chrono::seconds(90));
  // Compared as an optional, so a missing status fails just as a nonzero one does.
  EXPECT_EQ(status, std::optional<int>(0))
      << compare.error_output() << "(node runs the comparison with the TypeScript compiler of `npm ci`)";
}

}  // namespace
}  // namespace orvanta::e2e
