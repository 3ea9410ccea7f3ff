// The global API object end to end, through its wrappers only: from the local start page the
// window's inner size, the application's version and a path join come from the real bridge, and a window it may not create tells its own listeners the refusal; from the
// remote stand-in every wrapper's promise is refused with the ACL text.

#include "shell_fixture.h"

namespace orvanta::e2e {
namespace {

using namespace std::chrono_literals;

using GlobalApi = ShellFixture;

// Resolves with the creation outcome that a new object tells its own listeners.
constexpr const char* kCreationOutcome = R"(
const creation_outcome = (object) => new Promise((resolve) => {
  const prefix = window.__ORVANTA__.event.EventName.WINDOW_RESIZED.slice(0, -"resize".length);
  object.once(prefix + "created", (e) => resolve({ created: e.id }));
  object.once(prefix + "error", (e) => resolve({ error: String(e.payload), id: e.id }));
});
)";

// creation_outcome cuts "resize" off the name of the resize event to get the prefix shared by
// "created" and "error", then resolves with whichever of the two comes first. It is called right
// after the object is constructed, so its listeners are in place before the asynchronous outcome.
TEST_F(GlobalApi, TheLocalPageReachesTheBridgeThroughTheWrappers) {
  const std::string script = probe_helpers(origin()) + kCreationOutcome + R"(
if (location.hostname === "orvanta.localhost") addEventListener("load", async () => {
  const api = window.__ORVANTA__;
  const current = api.window.getCurrentWindow();
  const results = {};
  const scale = await current.scaleFactor();
  const inner = await current.innerSize();
  results.scale = scale;
  results.inner = JSON.parse(JSON.stringify(inner));
  results.innerIsPhysical = inner instanceof api.dpi.PhysicalSize;
  results.expected = JSON.parse(JSON.stringify(new api.dpi.LogicalSize(1280, 720).toPhysical(scale)));
  results.version = await settle(api.app.getVersion());
  results.join = await settle(api.path.join("a", "", "b/..", "c/"));
  results.created = await creation_outcome(new api.window.Window("second", { title: "Second" }));
  await report(results);
});)";
  // Width and height match the LogicalSize(1280, 720) in the script. The scale factor is forced to
  // 1 so that the physical size comes out as the same numbers on whatever screen the tests run.
  auto program = launch({{"windows", {{{"url", "index.html"}, {"width", 1280}, {"height", 720}}}},
                         {"testScripts", {script}},
                         {"browserArguments",
                          {"--disable-features=LocalNetworkAccessChecks", "--force-device-scale-factor=1"}}});
  const auto results = next_checkin(60s);
  ASSERT_TRUE(results) << program->error_output();
  const nlohmann::json& r = *results;
  EXPECT_EQ(r["scale"], 1);
  // The script sends sizes through JSON, which keeps their fields but loses their class; that is
  // why it checks instanceof separately, on the original object.
  EXPECT_EQ(r["inner"], nlohmann::json({{"type", "Physical"}, {"width", 1280}, {"height", 720}}));
  EXPECT_EQ(r["inner"], r["expected"]);
  EXPECT_EQ(r["innerIsPhysical"], true);
  EXPECT_EQ(r["version"], nlohmann::json({{"ok", "1.0.2"}}));
  // The empty part is skipped, "b/.." cancels itself out and the trailing slash goes, so "a", "",
  // "b/..", "c/" gives "a/c".
  EXPECT_EQ(r["join"], nlohmann::json({{"ok", "a/c"}}));
  // The constructor itself does not throw: the refusal reaches the object's own listeners as an
  // error event with the id -1.
  EXPECT_EQ(r["created"],
            nlohmann::json({{"error", "Command plugin:window|create not allowed by ACL"}, {"id", -1}}));
  program->signal(SIGTERM);
  EXPECT_EQ(program->wait(20s), 0) << program->error_output();
}

// The calls go through the wrappers, so the expected texts also pin down which bridge command each
// wrapper sends, such as innerSize() sending plugin:window|inner_size.
TEST_F(GlobalApi, TheRemotePageIsRefusedThroughTheWrappers) {
  serve_page("/remote.html", probe_helpers(origin()) + kCreationOutcome + R"(
addEventListener("load", async () => {
  const api = window.__ORVANTA__;
  const results = {};
  results.innerSize = await settle(api.window.getCurrentWindow().innerSize());
  results.version = await settle(api.app.getVersion());
  results.join = await settle(api.path.join("a", "b"));
  results.image = await settle(api.image.Image.fromPath("/nowhere.png"));
  results.menu = await settle(api.menu.Menu.new());
  results.created = await creation_outcome(new api.webviewWindow.WebviewWindow("second", {}));
  await report(results);
});)");
  auto program = launch({{"windows", {{{"url", origin() + "/remote.html"}}}}});
  const auto results = next_checkin(60s);
  ASSERT_TRUE(results) << program->error_output();
  const nlohmann::json& r = *results;
  const auto refused = [](const std::string& command) {
    return nlohmann::json({{"error", "Command " + command + " not allowed by ACL"}});
  };
  EXPECT_EQ(r["innerSize"], refused("plugin:window|inner_size"));
  EXPECT_EQ(r["version"], refused("plugin:app|version"));
  EXPECT_EQ(r["join"], refused("plugin:path|join"));
  // The error is the refusal and not one about a file that cannot be read, so the path is not what
  // decides the answer.
  EXPECT_EQ(r["image"], refused("plugin:image|from_path"));
  EXPECT_EQ(r["menu"], refused("plugin:menu|new"));
  // A WebviewWindow is created by another command than the plain Window of the local test, but its
  // listeners are told of the refusal in the same form.
  EXPECT_EQ(r["created"],
            nlohmann::json({{"error", "Command plugin:webview|create_webview_window not allowed by ACL"}, {"id", -1}}));
  program->signal(SIGTERM);
  EXPECT_EQ(program->wait(20s), 0) << program->error_output();
}

}  // namespace
}  // namespace orvanta::e2e
