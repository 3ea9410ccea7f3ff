// The resource-backed groups from pages in headless Chromium: the installer kind, images made,
// read and closed, and a menu built and queried from the local start page; refusals for the remote
// stand-in.

#include "shell_fixture.h"

namespace orvanta::e2e {
namespace {

using namespace std::chrono_literals;

using ResourceGroups = ShellFixture;

// The calls run in order because later ones use ids from earlier ones: the image's rid feeds size,
// rgba and close, and size is asked again after close to show that the id is dead. Creating the
// image and the menu and listing its items are not wrapped in settle, so a rejection there ends
// the handler before it reports.
TEST_F(ResourceGroups, TheLocalPageMakesReadsAndClosesResources) {
  const std::string script = probe_helpers(origin()) + R"(
if (location.hostname === "orvanta.localhost") addEventListener("load", async () => {
  const invoke = (command, args) => core().invoke(command, args);
  const results = {};
  results.bundleType = await settle(invoke("plugin:app|bundle_type"));
  const rid = await invoke("plugin:image|new", { rgba: [1, 2, 3, 4, 5, 6, 7, 8], width: 2, height: 1 });
  results.size = await settle(invoke("plugin:image|size", { rid }));
  results.rgba = await settle(invoke("plugin:image|rgba", { rid }).then((b) => Array.from(new Uint8Array(b))));
  results.close = await settle(invoke("plugin:resources|close", { rid }));
  results.closedAgain = await settle(invoke("plugin:image|size", { rid }));
  results.badSize = await settle(invoke("plugin:image|new", { rgba: [1, 2, 3], width: 1, height: 1 }));
  const [menu] = await invoke("plugin:menu|new", { kind: "Menu", options: { items: [
      { id: "open", text: "Open" }, { item: "Separator" }, { id: "wrap", text: "Wrap", checked: true }] } });
  const items = await invoke("plugin:menu|items", { rid: menu, kind: "Menu" });
  results.kinds = items.map(([, kind]) => kind);
  results.checked = await settle(invoke("plugin:menu|is_checked", { rid: items[2][0], kind: "Check" }));
  results.windowMenu = await settle(invoke("plugin:menu|set_as_window_menu", { rid: menu, kind: "Menu" }));
  await report(results);
});)";
  auto program = launch_start_page(script);
  const auto results = next_checkin();
  ASSERT_TRUE(results) << program->error_output();
  EXPECT_EQ((*results)["bundleType"], nlohmann::json({{"ok", "nsis"}}));
  EXPECT_EQ((*results)["size"], nlohmann::json({{"ok", {{"width", 2}, {"height", 1}}}}));
  // Two pixels of four bytes each make the eight bytes, which come back in the same order.
  EXPECT_EQ((*results)["rgba"], nlohmann::json({{"ok", {1, 2, 3, 4, 5, 6, 7, 8}}}));
  EXPECT_EQ((*results)["close"], nlohmann::json({{"ok", nullptr}}));
  ASSERT_TRUE((*results)["closedAgain"].contains("error")) << (*results)["closedAgain"];
  // Only part of the message is compared, and the ASSERT comes first because this reads "error" as
  // a string.
  EXPECT_NE((*results)["closedAgain"]["error"].get<std::string>().find("not found"),
            std::string::npos);
  // 1 x 1 pixels x 4 bytes makes 4, one more than the script passes.
  EXPECT_EQ((*results)["badSize"],
            nlohmann::json({{"error", "image size 1x1 needs 4 RGBA bytes, but 3 were given"}}));
  // The kind follows from each item's options, in the order given: the one with "checked" becomes
  // a Check, which is why the script asks is_checked of items[2].
  EXPECT_EQ((*results)["kinds"], nlohmann::json({"MenuItem", "Predefined", "Check"}));
  EXPECT_EQ((*results)["checked"], nlohmann::json({{"ok", true}}));
#ifdef ORVANTA_E2E_ENGINE_WEBKITGTK
  // GTK draws it; the window had no menu bar before.
  EXPECT_EQ((*results)["windowMenu"], nlohmann::json({{"ok", nullptr}}));
#else
  EXPECT_EQ((*results)["windowMenu"],
            nlohmann::json({{"error", "set_as_window_menu is not supported on this platform"}}));
#endif
  // wait would return -15 if SIGTERM itself had killed the program, so 0 means it exited on its
  // own terms.
  program->signal(SIGTERM);
  EXPECT_EQ(program->wait(20s), 0) << program->error_output();
}

// The commands get empty arguments, yet the expected error is the ACL's, so the refusal must come
// before any complaint about a missing rgba or kind.
TEST_F(ResourceGroups, TheRemotePageIsRefusedEveryOne) {
  serve_page("/remote.html", probe_helpers(origin()) + R"(
addEventListener("load", async () => {
  const results = {};
  for (const command of ["plugin:app|bundle_type", "plugin:image|new", "plugin:resources|close",
                         "plugin:menu|new"]) {
    results[command] = await settle(core().invoke(command, {}));
  }
  await report(results);
});)");
  auto program = launch({{"windows", {{{"url", origin() + "/remote.html"}}}}});
  const auto results = next_checkin();
  ASSERT_TRUE(results) << program->error_output();
  // Keep this list equal to the one in the page's script, since each command is the key of its own
  // result.
  for (const char* command : {"plugin:app|bundle_type", "plugin:image|new",
                              "plugin:resources|close", "plugin:menu|new"}) {
    EXPECT_EQ((*results)[command],
              nlohmann::json({{"error", std::string("Command ") + command + " not allowed by ACL"}}));
  }
  program->signal(SIGTERM);
  EXPECT_EQ(program->wait(20s), 0) << program->error_output();
}

}  // namespace
}  // namespace orvanta::e2e
