/*
 * Resolves folder kinds the Linux way, from environment variables, the user-dirs.dirs file, home
 * fallbacks and a given executable folder, first directly and then through the resolve_directory
 * command. Both tests replace the process's environment with a local map that the lookup holds by
 * reference, so erasing HOME halfway changes what the same folders object answers next. The first
 * test writes a real configuration file in a temporary directory, while the second only compares
 * paths.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>

#include "path/path_commands.h"
#include "platform/os/linux/xdg_folders.h"

namespace orvanta {
namespace {

TEST(XdgFolders, FollowsTheBaseAndUserDirectoryRules) {
  char pattern[] = "/tmp/orvanta-xdg-XXXXXX";
  // mkdtemp replaces the X's in place, so the pattern must be a writable array and may be read as
  // the home only afterwards.
  ASSERT_NE(::mkdtemp(pattern), nullptr);
  const std::filesystem::path home = pattern;
  std::filesystem::create_directories(home / "cfg");
  {
    // The inner scope closes the stream, so the entries are on disk before a folder is looked up.
    std::ofstream dirs(home / "cfg" / "user-dirs.dirs");
    dirs << "# written by xdg-user-dirs-update\nXDG_MUSIC_DIR=\"$HOME/Tunes\"\nXDG_VIDEOS_DIR=\"/media/films\"\n";
  }
  std::map<std::string, std::string> env = {{"HOME", home.string()},
                                            {"XDG_CONFIG_HOME", (home / "cfg").string()},
                                            {"XDG_DATA_HOME", "relative/ignored"}};
  linux_backend::XdgFolders folders(
      [&](const char* name) -> std::optional<std::string> {
        const auto found = env.find(name);
        if (found == env.end()) return std::nullopt;
        return found->second;
      },
      std::filesystem::path("/opt/orvanta"));
  EXPECT_EQ(folders.locate(BaseFolder::RoamingAppData), home / "cfg");
  EXPECT_EQ(folders.locate(BaseFolder::LocalAppData), home / ".local/share");  // relative value ignored
  // The file's $HOME is replaced by the home, an absolute entry such as the videos one is taken as
  // it stands, and documents, which has no entry, falls back to its usual name under the home.
  EXPECT_EQ(folders.locate(BaseFolder::Audio), home / "Tunes");
  EXPECT_EQ(folders.locate(BaseFolder::Videos), std::filesystem::path("/media/films"));
  EXPECT_EQ(folders.locate(BaseFolder::Documents), home / "Documents");
  // TMPDIR is not in the map, which leaves the fallback.
  EXPECT_EQ(folders.locate(BaseFolder::Temp), std::filesystem::path("/tmp"));
  EXPECT_EQ(folders.locate(BaseFolder::Executable), std::filesystem::path("/opt/orvanta"));

  // Documents was found above with the same object, so this also shows that an earlier answer is
  // not kept once the home is gone.
  env.erase("HOME");
  EXPECT_FALSE(folders.locate(BaseFolder::Home));
  EXPECT_FALSE(folders.locate(BaseFolder::Documents));
  std::filesystem::remove_all(home);
}

// What pages receive for every folder kind on Linux, with the environment under the test's control:
// the XDG variables where set, the home fallbacks where not, "unknown path" where Linux has no such
// folder or the home is unknown.
TEST(XdgFolders, AnswerTheResolveDirectoryCommandForEveryKind) {
  // This home does not exist, so no user-dirs.dirs can be read under it and the media folders get
  // their fallback names.
  std::map<std::string, std::string> env = {{"HOME", "/nonexistent/ana"},
                                            {"XDG_DATA_HOME", "/xdg/data"},
                                            {"TMPDIR", "/scratch"}};
  const linux_backend::XdgFolders folders(
      [&](const char* name) -> std::optional<std::string> {
        const auto found = env.find(name);
        if (found == env.end()) return std::nullopt;
        return found->second;
      },
      std::filesystem::path("/opt/orvanta"));
  const PathCommandContext context{PathRules::posix(), folders, "com.vorix.app",
                                   [] { return Result<std::string>("/"); }};
  const auto resolve = [&](int kind) {
    return run_path_command("resolve_directory", nlohmann::json{{"directory", kind}}, context);
  };
  const std::string home = "/nonexistent/ana";
  // A kind without a row here, such as 19 or 20, must be refused as an unknown path.
  // XDG_CONFIG_HOME is unset, so the configuration kinds hang from the home, while the data kinds
  // follow XDG_DATA_HOME.
  const std::map<int, std::string> expected = {
      {1, home + "/Music"},
      {2, "/xdg/data"},
      {3, home + "/.config"},
      {4, home + "/.config"},
      {5, "/xdg/data"},
      {6, home + "/Documents"},
      {7, home + "/Downloads"},
      {8, home + "/Pictures"},
      {9, home + "/Public"},
      {10, home + "/Videos"},
      {11, "/opt/orvanta"},
      {12, "/scratch"},
      {13, home + "/.config/com.vorix.app"},
      {14, home + "/.config/com.vorix.app"},
      {15, "/xdg/data/com.vorix.app"},
      {16, "/xdg/data/com.vorix.app"},
      {17, "/xdg/data/com.vorix.app/logs"},
      {18, home + "/Desktop"},
      {21, home},
      {23, home + "/Templates"},
  };
  // Runs over the range of kinds and not over the table, so a kind without a row is tested too.
  for (int kind = kFirstFolderKind; kind <= kLastFolderKind; ++kind) {
    const auto found = expected.find(kind);
    const InvokeOutcome want = found == expected.end()
                                   ? InvokeOutcome::rejected_text(kUnknownPath)
                                   : InvokeOutcome::resolved(found->second);
    EXPECT_EQ(resolve(kind), want) << "kind " << kind;
  }

  // Without a home only the folders that do not hang from it remain.
  env.erase("HOME");
  for (int kind = kFirstFolderKind; kind <= kLastFolderKind; ++kind) {
    // Kinds 2, 5 and 15 to 17 come from XDG_DATA_HOME, 11 from the executable's folder and 12 from
    // TMPDIR. Kinds 13 and 14 go, because their configuration folder was itself a fallback under
    // the home.
    const bool remains = kind == 2 || kind == 5 || kind == 11 || kind == 12 || (kind >= 15 && kind <= 17);
    EXPECT_EQ(resolve(kind).is_rejected(), !remains) << "kind " << kind;
  }
}

}  // namespace
}  // namespace orvanta
