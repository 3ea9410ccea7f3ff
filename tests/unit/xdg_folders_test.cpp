#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>

#include "platform/linux/xdg_folders.h"

namespace orvanta {
namespace {

TEST(XdgFolders, FollowsTheBaseAndUserDirectoryRules) {
  char pattern[] = "/tmp/orvanta-xdg-XXXXXX";
  ASSERT_NE(::mkdtemp(pattern), nullptr);
  const std::filesystem::path home = pattern;
  std::filesystem::create_directories(home / "cfg");
  {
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
  EXPECT_EQ(folders.locate(BaseFolder::Audio), home / "Tunes");
  EXPECT_EQ(folders.locate(BaseFolder::Videos), std::filesystem::path("/media/films"));
  EXPECT_EQ(folders.locate(BaseFolder::Documents), home / "Documents");
  EXPECT_EQ(folders.locate(BaseFolder::Temp), std::filesystem::path("/tmp"));
  EXPECT_EQ(folders.locate(BaseFolder::Executable), std::filesystem::path("/opt/orvanta"));

  env.erase("HOME");
  EXPECT_FALSE(folders.locate(BaseFolder::Home));
  EXPECT_FALSE(folders.locate(BaseFolder::Documents));
  std::filesystem::remove_all(home);
}

}  // namespace
}  // namespace orvanta
