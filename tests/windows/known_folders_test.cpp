/*
 * Checks which directory each folder kind number resolves to, and which WebView2 user data folder
 * takes effect. The first test builds its expected paths from USERPROFILE, TEMP and the running
 * executable's own path, then compares them with what resolve_folder answers. The second passes
 * the answer of webview_data_folder through effective_user_data_folder while it changes
 * WEBVIEW2_USER_DATA_FOLDER, a process-wide variable that the fixture clears afterwards.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdlib>
#include <map>

#include "context/folder_kind.h"
#include "platform/os/win32/known_folders.h"

namespace orvanta::windows_backend {
namespace {

namespace fs = std::filesystem;

constexpr const char* kIdentifier = "com.vorix.app";

// An unset variable gives an empty path, since a path must not be built from null; the caller
// tests for it with empty().
fs::path environment_path(const wchar_t* name) {
  const wchar_t* value = _wgetenv(name);
  return value ? fs::path(value) : fs::path();
}

// A null module means the running executable. The returned length leaves out the terminator, so it
// bounds the string exactly.
fs::path this_program_folder() {
  wchar_t buffer[MAX_PATH];
  const DWORD length = GetModuleFileNameW(nullptr, buffer, MAX_PATH);
  return fs::path(std::wstring(buffer, length)).parent_path();
}

// The layout of a user's folders as Windows (and Wine) makes it, under the user's profile.
TEST(KnownFolders, EveryKindAnswersItsFolderOrUnknownPath) {
  const fs::path profile = environment_path(L"USERPROFILE");
  ASSERT_FALSE(profile.empty());
  const fs::path local = profile / "AppData" / "Local";
  const fs::path roaming = profile / "AppData" / "Roaming";
  const fs::path temp = environment_path(L"TEMP");
  const std::map<int, fs::path> expected = {
      {1, profile / "Music"},
      {2, local},
      {3, roaming},
      {4, roaming},
      {5, local},
      {6, profile / "Documents"},
      {7, profile / "Downloads"},
      {8, profile / "Pictures"},
      {9, profile.parent_path() / "Public"},
      {10, profile / "Videos"},
      {11, this_program_folder()},
      {12, temp},
      {13, roaming / kIdentifier},
      {14, roaming / kIdentifier},
      {15, local / kIdentifier},
      {16, local / kIdentifier},
      {17, local / kIdentifier / "logs"},
      {18, profile / "Desktop"},
      {21, profile},
      {23, roaming / "Microsoft" / "Windows" / "Templates"},
  };
  const KnownFolders folders;
  // Walks the whole range of kinds and not the map, so that a kind without an entry is checked
  // too: it has to fail.
  for (int kind = kFirstFolderKind; kind <= kLastFolderKind; ++kind) {
    const auto resolved = resolve_folder(kind, folders, kIdentifier);
    const auto want = expected.find(kind);
    if (want == expected.end()) {
      ASSERT_FALSE(resolved) << "kind " << kind;
      EXPECT_EQ(resolved.error(), "unknown path") << "kind " << kind;
      continue;
    }
    ASSERT_TRUE(resolved) << "kind " << kind << ": " << resolved.error();
    // Windows names are case-insensitive, and the system chooses the case of the profile's name.
    EXPECT_EQ(_wcsicmp(resolved.value().c_str(), want->second.c_str()), 0)
        << "kind " << kind << " (" << *folder_kind_name(kind) << "): "
        << resolved.value().string() << " != " << want->second.string();
  }
}

class UserDataFolder : public testing::Test {
 protected:
  // Null removes the variable. TearDown runs even after a failed ASSERT, so no later test in this
  // process inherits the folder.
  void TearDown() override { SetEnvironmentVariableW(L"WEBVIEW2_USER_DATA_FOLDER", nullptr); }
};

TEST_F(UserDataFolder, IsTheLocalDataFolderNamedAfterTheIdentifierUnlessTheVariableSaysOtherwise) {
  const auto program_choice = webview_data_folder(KnownFolders(), kIdentifier);
  ASSERT_TRUE(program_choice);
  EXPECT_EQ(_wcsicmp(program_choice->c_str(),
                     (environment_path(L"USERPROFILE") / "AppData" / "Local" / kIdentifier).c_str()),
            0);
  EXPECT_EQ(effective_user_data_folder(program_choice), program_choice);

  SetEnvironmentVariableW(L"WEBVIEW2_USER_DATA_FOLDER", L"D:\\profiles\\orvanta");
  EXPECT_EQ(effective_user_data_folder(program_choice), fs::path(L"D:\\profiles\\orvanta"));
  // Where the program has no folder of its own, the variable still decides.
  EXPECT_EQ(effective_user_data_folder(std::nullopt), fs::path(L"D:\\profiles\\orvanta"));

  // An empty value is still a set variable to Win32, yet it must count as no choice and give the
  // program's folder back.
  SetEnvironmentVariableW(L"WEBVIEW2_USER_DATA_FOLDER", L"");
  EXPECT_EQ(effective_user_data_folder(program_choice), program_choice);
}

}  // namespace
}  // namespace orvanta::windows_backend
