// The path group from pages in headless Chromium: the global API object's path namespace answers
// from the local start page with the program's own folders and current folder, and the remote
// stand-in is refused every command.

#include "shell_fixture.h"

namespace orvanta::e2e {
namespace {

using namespace std::chrono_literals;

using PathGroup = ShellFixture;

// The remote test uses this list twice, to build its page's loop and to check the answers, so a
// name added here is covered on both sides.
const char* const kPathCommands[] = {"resolve_directory", "basename", "dirname", "extname",
                                     "is_absolute",       "join",     "normalize", "resolve"};

// The page makes its calls one after another and sends a single check-in. Each call goes through
// settle, which turns a rejection into an error entry, so a refused call does not stop the ones
// after it.
TEST_F(PathGroup, TheLocalPageComputesPathsAndResolvesFolders) {
  // The launcher puts this script into every document, so the host name test limits the probe to
  // the local start page.
  const std::string script = probe_helpers(origin()) + R"(
if (location.hostname === "orvanta.localhost") addEventListener("load", async () => {
  const path = window.__ORVANTA__.path;
  const results = {};
  results.home = await settle(path.homeDir());
  results.appLog = await settle(path.appLogDir());
  results.runtime = await settle(path.runtimeDir());
  results.resource = await settle(path.resolveResource("icons/ü.png"));
  results.byKind = await settle(core().invoke("plugin:path|resolve_directory",
                                              { directory: path.BaseDirectory.AppData, path: "db" }));
  results.join = await settle(path.join("a", "", "b/..", "c/"));
  results.resolve = await settle(path.resolve("x", "../y"));
  results.basename = await settle(path.basename("/d/report.txt", ".txt"));
  results.dirname = await settle(path.dirname("/"));
  results.extname = await settle(path.extname("archive.tar.gz"));
  results.isAbsolute = await settle(path.isAbsolute("/d"));
  results.normalize = await settle(path.normalize(""));
  results.badKind = await settle(core().invoke("plugin:path|resolve_directory", { directory: 24 }));
  results.missing = await settle(core().invoke("plugin:path|join", {}));
  await report(results);
});)";
  auto program = launch_start_page(script);
  const auto results = next_checkin();
  ASSERT_TRUE(results) << program->error_output();
  // Takes a path so that both folders and plain text can be passed; the boolean answer of
  // isAbsolute is therefore written out by hand below.
  const auto ok = [](const std::filesystem::path& path) { return nlohmann::json({{"ok", path.string()}}); };
  const auto error = [](const std::string& text) { return nlohmann::json({{"error", text}}); };
  // Resources are expected beside the executable's real location, so links are resolved before the
  // folder is taken.
  const auto program_folder = std::filesystem::canonical(ORVANTA_HARNESS_PROGRAM).parent_path();
  EXPECT_EQ((*results)["home"], ok(home_));
  // The fixture points XDG_DATA_HOME at the share folder and XDG_CONFIG_HOME at the config folder,
  // which is where this and the byKind answer get their roots.
  EXPECT_EQ((*results)["appLog"], ok(home_ / "share" / "com.vorix.app" / "logs"));
  EXPECT_EQ((*results)["runtime"], error("unknown path"));
  EXPECT_EQ((*results)["resource"], ok(program_folder / "icons" / "ü.png"));
  EXPECT_EQ((*results)["byKind"], ok(home_ / "config" / "com.vorix.app" / "db"));
  // The empty part adds nothing, "b/.." cancels itself and the trailing slash is dropped, leaving
  // "a/c".
  EXPECT_EQ((*results)["join"], ok("a/c"));
  // The child inherits the test's current folder, so both sides start from the same base; "../y"
  // then cancels "x".
  EXPECT_EQ((*results)["resolve"], ok(std::filesystem::current_path() / "y"));
  EXPECT_EQ((*results)["basename"], ok("report"));
  EXPECT_EQ((*results)["dirname"], error("path has no parent"));
  EXPECT_EQ((*results)["extname"], ok(".gz"));
  EXPECT_EQ((*results)["isAbsolute"], nlohmann::json({{"ok", true}}));
  EXPECT_EQ((*results)["normalize"], error("path is empty"));
  // 24 is the first number past the accepted range of 1 to 23.
  EXPECT_EQ((*results)["badKind"],
            error("invalid args `directory` for command `resolve_directory`: invalid value: "
                  "integer `24`, expected a folder kind from 1 to 23"));
  EXPECT_EQ((*results)["missing"],
            error("invalid args `paths` for command `join`: command join missing required key paths"));
  // A handled quit gives 0, while death by the signal itself would give -15, so this also proves
  // an orderly ending.
  program->signal(SIGTERM);
  EXPECT_EQ(program->wait(20s), 0) << program->error_output();
}

TEST_F(PathGroup, TheRemotePageIsRefusedEveryCommand) {
  // Each name adds a trailing comma and the last comma is overwritten by the closing bracket,
  // giving a JavaScript array literal. The list must hold at least one name, or the opening
  // bracket would be overwritten instead.
  std::string commands = "[";
  for (const char* command : kPathCommands) commands += std::string("\"") + command + "\",";
  commands.back() = ']';
  // No call passes the directory argument that resolve_directory needs, yet a refusal is expected
  // for it too, so the permission check must come before the arguments are read.
  serve_page("/remote.html", probe_helpers(origin()) + R"(
addEventListener("load", async () => {
  const results = {};
  for (const command of )" + commands + R"() {
    results[command] = await settle(core().invoke("plugin:path|" + command, { path: "/a", paths: ["a"] }));
  }
  results.homeDir = await settle(window.__ORVANTA__.path.homeDir());
  await report(results);
});)");
  auto program = launch({{"windows", {{{"url", origin() + "/remote.html"}}}}});
  const auto results = next_checkin();
  ASSERT_TRUE(results) << program->error_output();
  for (const char* command : kPathCommands) {
    EXPECT_EQ((*results)[command],
              nlohmann::json(
                  {{"error", std::string("Command plugin:path|") + command + " not allowed by ACL"}}));
  }
  // homeDir is a wrapper in the page, so its refusal names the command underneath it.
  EXPECT_EQ((*results)["homeDir"],
            nlohmann::json({{"error", "Command plugin:path|resolve_directory not allowed by ACL"}}));
  program->signal(SIGTERM);
  EXPECT_EQ(program->wait(20s), 0) << program->error_output();
}

}  // namespace
}  // namespace orvanta::e2e
