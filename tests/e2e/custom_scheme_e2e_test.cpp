// The WebKitGTK backend's custom schemes, ipc://localhost/ and orvanta://localhost/, as pages of
// each origin meet them: what each may read, which hosts answer at all, and which documents count as
// the program's own.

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
  program->signal(SIGTERM);
  EXPECT_EQ(program->wait(20s), 0) << program->error_output();
}

}  // namespace
}  // namespace orvanta::e2e
