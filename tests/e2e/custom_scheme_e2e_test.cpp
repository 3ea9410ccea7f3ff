// The WebKitGTK backend's custom schemes, ipc://localhost/ and orvanta://localhost/, as pages of
// each origin meet them: what each may read, which hosts answer at all, and which documents count as
// the program's own.

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <fstream>

#include "shell_fixture.h"

namespace orvanta::e2e {
namespace {

using namespace std::chrono_literals;

using CustomSchemes = ShellFixture;

// A fetch's outcome as a page can read it: status and body text, or the error's name.
constexpr const char* kReadHelper = R"(
const read = (url, init) => fetch(url, init).then(async (r) => [r.status, r.headers.get("content-type"), (await r.text()).slice(0, 40)],
                                                (e) => e.name);
)";

TEST_F(CustomSchemes, EachOriginReadsWhatTheSchemesAllowItAndOtherHostsAnswerNothing) {
  // The window's page is remote; its child frame is of yet another origin (localhost, not 127.0.0.1).
  const std::string frame_origin = replaced_all(origin(), "127.0.0.1", "localhost");
  serve_page("/child.html", probe_helpers(origin()) + kReadHelper + R"(
addEventListener("load", async () => {
  report({ child: {
    script: await read("orvanta://localhost/main.js"),
    greet: await settle(core().invoke("greet", { name: "child" })),
  } });
});)");
  serve_page("/remote.html", replaced_all(probe_helpers(origin()) + kReadHelper + R"(
addEventListener("load", async () => {
  const results = {};
  results.greet = await settle(core().invoke("greet", { name: "remote" }));
  results.version = await settle(core().invoke("plugin:app|version"));
  results.get = await read("ipc://localhost/greet");
  results.otherIpcHost = await read("ipc://elsewhere/greet", { method: "POST", body: "{}" });
  results.ipcPort = await read("ipc://localhost:8080/greet", { method: "POST", body: "{}" });
  // The window's own origin may read the program's files; their answers name it.
  results.script = await read("orvanta://localhost/main.js");
  results.otherLocalHost = await read("orvanta://127.0.0.1/main.js");
  results.localPort = await read("orvanta://localhost:1/main.js");
  results.bodyOfPost = await read("orvanta://localhost/styles.css", { method: "POST", body: "ignored" });
  await report(results);
  const frame = document.createElement("iframe");
  frame.src = "%FRAME_ORIGIN%/child.html";
  document.body.append(frame);
});)", "%FRAME_ORIGIN%", frame_origin));
  auto program = launch({{"windows", {{{"url", origin() + "/remote.html"}}}}});
  std::optional<nlohmann::json> page, child;
  for (int i = 0; i < 2; ++i) {
    auto checkin = next_checkin();
    ASSERT_TRUE(checkin) << program->error_output();
    (checkin->contains("child") ? child : page) = std::move(checkin);
  }
  const nlohmann::json& r = *page;
  EXPECT_EQ(r["greet"], nlohmann::json({{"ok", "Hello, remote! You've been greeted from C++!"}}));
  EXPECT_EQ(r["version"], nlohmann::json({{"error", "Command plugin:app|version not allowed by ACL"}}));
  EXPECT_EQ(r["get"], nlohmann::json({405, "text/plain", "only POST and OPTIONS are allowed"}));
  EXPECT_EQ(r["otherIpcHost"], "TypeError");
  EXPECT_EQ(r["ipcPort"], "TypeError");
  EXPECT_EQ(r["script"][0], 200);
  EXPECT_EQ(r["script"][1], "text/javascript");
  EXPECT_EQ(r["otherLocalHost"], "TypeError");
  EXPECT_EQ(r["localPort"], "TypeError");
  EXPECT_EQ(r["bodyOfPost"][0], 200);
  EXPECT_EQ(r["bodyOfPost"][1], "text/css");
  // Another origin may call the request channel (its answers allow any origin), but not read the
  // program's files, whose answers name the window's origin only.
  const nlohmann::json& c = (*child)["child"];
  EXPECT_EQ(c["greet"], nlohmann::json({{"ok", "Hello, child! You've been greeted from C++!"}}));
  EXPECT_EQ(c["script"], "TypeError");
  program->signal(SIGTERM);
  EXPECT_EQ(program->wait(20s), 0) << program->error_output();
}

TEST_F(CustomSchemes, TheProgramsOwnSchemeIsLocalContentAndItsOriginIsTheSchemes) {
  const std::string script = probe_helpers(origin()) + kReadHelper + R"(
if (location.protocol === "orvanta:" && window === top) addEventListener("load", async () => {
  await report({
    origin: location.origin,
    secure: isSecureContext,
    version: await settle(core().invoke("plugin:app|version")),
    styles: await read("styles.css"),
    fileSrc: core().convertFileSrc("/tmp/a b.png"),
    // The document's token went to the page scripts before this script ran; none is left for it.
    token: window.__ORVANTA_WEBKIT_PORT__.takeToken(),
  });
});)";
  auto program = launch_start_page(script);
  const auto results = next_checkin();
  ASSERT_TRUE(results) << program->error_output();
  EXPECT_EQ((*results)["origin"], "orvanta://localhost");
  EXPECT_EQ((*results)["secure"], true);
  EXPECT_EQ((*results)["version"], nlohmann::json({{"ok", "1.0.2"}}));
  EXPECT_EQ((*results)["styles"][0], 200);
  EXPECT_EQ((*results)["styles"][1], "text/css");
  EXPECT_EQ((*results)["fileSrc"], "asset://localhost/%2Ftmp%2Fa%20b.png");
  EXPECT_EQ((*results)["token"], "");
  program->signal(SIGTERM);
  EXPECT_EQ(program->wait(20s), 0) << program->error_output();
}

// A loopback port nothing listens on now.
int free_port() {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  int port = 0;
  if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
    port = ntohs(address.sin_port);
  }
  ::close(fd);
  return port;
}

// The remote application over https, as it is shipped: the page calls the request channel and reads
// the program's files, which mixed-content blocking would stop were the schemes not secure. The
// server is openssl's own with a certificate of the test's making, which the test program accepts.
TEST_F(CustomSchemes, AnHttpsPageCallsTheRequestChannelAndReadsTheProgramsFiles) {
  const auto folder = home_ / "tls";
  std::filesystem::create_directories(folder);
  ProgramRun made("/usr/bin/openssl",
                  {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-subj", "/CN=127.0.0.1", "-days", "1",
                   "-keyout", (folder / "key.pem").string(), "-out", (folder / "cert.pem").string()},
                  {});
  ASSERT_EQ(made.wait(30s), 0) << made.error_output();
  // The page cannot send its results to the plain http server (mixed content): it goes there.
  std::mutex mutex;
  std::optional<nlohmann::json> reported;
  server_.Get("/tls-report", [&](const httplib::Request& request, httplib::Response& response) {
    std::lock_guard lock(mutex);
    reported = nlohmann::json::parse(request.get_param_value("r"), nullptr, false);
    response.set_content("ok", "text/plain");
  });
  std::ofstream(folder / "secure.html") << R"(<!doctype html><title>secure</title><script>
const read = (url, init) => fetch(url, init).then((r) => r.status, (e) => e.name);
addEventListener("load", async () => {
  const results = { origin: location.origin };
  results.greet = await window.__ORVANTA__.core.invoke("greet", { name: "tls" }).then((v) => ({ ok: v }), (e) => ({ error: String(e) }));
  results.version = await window.__ORVANTA__.core.invoke("plugin:app|version").then((v) => ({ ok: v }), (e) => ({ error: String(e) }));
  results.script = await read("orvanta://localhost/main.js");
  results.get = await read("ipc://localhost/greet");
  location.href = ")" + origin() + R"(/tls-report?r=" + encodeURIComponent(JSON.stringify(results));
});
</script>)";
  const int port = free_port();
  ASSERT_GT(port, 0);
  ProgramRun server("/bin/sh",
                    {"-c", "cd '" + folder.string() + "' && exec /usr/bin/openssl s_server -quiet -WWW -accept " +
                               std::to_string(port) + " -cert cert.pem -key key.pem"},
                    {});
  const std::string secure_origin = "https://127.0.0.1:" + std::to_string(port);
  auto program = launch({{"acceptTlsErrors", true}, {"windows", {{{"url", secure_origin + "/secure.html"}}}}});
  const auto deadline = std::chrono::steady_clock::now() + 30s;
  for (;;) {
    {
      std::lock_guard lock(mutex);
      if (reported || std::chrono::steady_clock::now() > deadline) break;
    }
    std::this_thread::sleep_for(50ms);
  }
  std::lock_guard lock(mutex);
  ASSERT_TRUE(reported) << program->error_output() << server.error_output();
  const nlohmann::json& r = *reported;
  EXPECT_EQ(r["origin"], secure_origin);
  EXPECT_EQ(r["greet"], nlohmann::json({{"ok", "Hello, tls! You've been greeted from C++!"}}));
  EXPECT_EQ(r["version"], nlohmann::json({{"error", "Command plugin:app|version not allowed by ACL"}}));
  EXPECT_EQ(r["script"], 200) << "the program's files name the window's https origin";
  EXPECT_EQ(r["get"], 405);
  program->signal(SIGTERM);
  EXPECT_EQ(program->wait(20s), 0) << program->error_output();
  server.signal(SIGTERM);
  server.wait(10s);
}

}  // namespace
}  // namespace orvanta::e2e
