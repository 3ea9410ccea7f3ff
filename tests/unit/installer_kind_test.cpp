#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>

#include <unistd.h>

#include "context/installer_kind.h"

namespace orvanta {
namespace {

std::optional<std::string> kind_of(std::string_view code) {
  const auto kind = installer_kind_from_code(code);
  if (!kind) return std::nullopt;
  return std::string(installer_kind_name(*kind));
}

TEST(InstallerKind, CodesAreExactCaseSensitiveAndThreeLong) {
  const std::array<std::pair<std::string_view, std::optional<std::string>>, 11> cases = {{
      {"NSS", "nsis"},
      {"DEB", "deb"},
      {"RPM", "rpm"},
      {"APP", "appimage"},
      {"MSI", "msi"},
      {"nss", std::nullopt},
      {"NSSS", std::nullopt},
      {"NS", std::nullopt},
      {"", std::nullopt},
      {"DMG", std::nullopt},
      {std::string_view("NS\0", 3), std::nullopt},
  }};
  for (const auto& [code, expected] : cases) EXPECT_EQ(kind_of(code), expected) << code;
}

TEST(InstallerKind, NamesFollowTheirOrder) {
  EXPECT_EQ(installer_kind_name(InstallerKind::App), "app");
  EXPECT_EQ(installer_kind_name(InstallerKind::Dmg), "dmg");
  EXPECT_EQ(static_cast<int>(InstallerKind::Nsis), 4);
}

TEST(InstallerKind, ThisProgramIsMarkedNsis) {
  EXPECT_EQ(installer_kind_code(), "NSS");
  EXPECT_EQ(kind_of(installer_kind_code()), "nsis");
}

std::string run(const std::string& command) {
  std::string output;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return "cannot run " + command;
  char buffer[256];
  while (std::fgets(buffer, sizeof buffer, pipe)) output += buffer;
  const int status = pclose(pipe);
  return status == 0 ? output : output + "exit status " + std::to_string(status);
}

// The packaging step rewrites a built executable, which then answers the new kind.
TEST(InstallerKind, ThePackagingStepRewritesABuiltExecutable) {
  const auto folder = std::filesystem::temp_directory_path() /
                      ("orvanta-installer-kind-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  const auto copy = folder / "probe";
  std::filesystem::copy_file(ORVANTA_INSTALLER_KIND_PROBE, copy,
                             std::filesystem::copy_options::overwrite_existing);
  const std::string script =
      std::string("python3 ") + ORVANTA_SOURCE_DIR + "/scripts/set-installer-kind.py ";
  EXPECT_EQ(run(copy.string()), "nsis\n");
  for (const auto& [code, answer] :
       {std::pair{"DEB", "deb\n"}, std::pair{"nss", "null\n"}, std::pair{"NSSS", "null\n"},
        std::pair{"MSI", "msi\n"}, std::pair{"NS", "null\n"}, std::pair{"APP", "appimage\n"}}) {
    ASSERT_EQ(run(script + copy.string() + " " + code), "") << code;
    EXPECT_EQ(run(copy.string()), answer) << code;
  }
  // A code longer than the marker's room is refused and the file left as it was.
  EXPECT_NE(run(script + copy.string() + " ABCDEFGHIJKLMNOPQ 2>/dev/null"), "");
  EXPECT_EQ(run(copy.string()), "appimage\n");
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace orvanta
