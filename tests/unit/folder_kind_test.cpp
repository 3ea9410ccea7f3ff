/*
 * Checks how a folder number becomes a path, against a source with made-up places instead of the
 * system's own. The number selects a base folder, the source locates it, and some kinds add the
 * application identifier and a subfolder. The web view's data folder comes from the same source,
 * so removing one base shows how both lookups fail.
 */
#include <gtest/gtest.h>

#include <map>

#include "context/folder_kind.h"

namespace orvanta {
namespace {

// Every base folder at a recognisable place, except those the test removes.
class FakeFolders final : public BaseFolderSource {
 public:
  // Public so that a test can erase a base. The places all differ, so a kind resolved from the
  // wrong base shows up as a wrong path.
  std::map<BaseFolder, std::filesystem::path> places = {
      {BaseFolder::Audio, "/music"},       {BaseFolder::LocalAppData, "/local"},
      {BaseFolder::RoamingAppData, "/roaming"}, {BaseFolder::Documents, "/documents"},
      {BaseFolder::Downloads, "/downloads"}, {BaseFolder::Pictures, "/pictures"},
      {BaseFolder::Public, "/public"},     {BaseFolder::Videos, "/videos"},
      {BaseFolder::Executable, "/exe"},    {BaseFolder::Temp, "/tmp"},
      {BaseFolder::Desktop, "/desktop"},   {BaseFolder::Home, "/home/u"},
      {BaseFolder::Templates, "/templates"},
  };
  std::optional<std::filesystem::path> locate(BaseFolder folder) const override {
    const auto found = places.find(folder);
    if (found == places.end()) return std::nullopt;
    return found->second;
  }
};

// Walks the whole range instead of the expected table, so a number without an entry must fail.
// That holds for 19, 20 and 22.
TEST(FolderKind, ResolvesEveryKind) {
  const FakeFolders folders;
  const char* id = "com.vorix.app";
  const std::map<int, std::string> expected = {
      {1, "/music"},          {2, "/local"},           {3, "/roaming"},
      {4, "/roaming"},        {5, "/local"},           {6, "/documents"},
      {7, "/downloads"},      {8, "/pictures"},        {9, "/public"},
      {10, "/videos"},        {11, "/exe"},            {12, "/tmp"},
      {13, "/roaming/com.vorix.app"}, {14, "/roaming/com.vorix.app"},
      {15, "/local/com.vorix.app"},   {16, "/local/com.vorix.app"},
      {17, "/local/com.vorix.app/logs"}, {18, "/desktop"}, {21, "/home/u"}, {23, "/templates"},
  };
  for (int kind = kFirstFolderKind; kind <= kLastFolderKind; ++kind) {
    const auto resolved = resolve_folder(kind, folders, id);
    const auto want = expected.find(kind);
    if (want == expected.end()) {
      ASSERT_FALSE(resolved) << "kind " << kind;
      EXPECT_EQ(resolved.error(), "unknown path");
    } else {
      ASSERT_TRUE(resolved) << "kind " << kind;
      EXPECT_EQ(resolved.value(), want->second) << "kind " << kind;
    }
  }
  EXPECT_EQ(folder_kind_name(17), "appLogDir");
  // Kind 22 has a name although it resolves to no path, so having a name does not mean that a
  // folder exists.
  EXPECT_EQ(folder_kind_name(22), "runtimeDir");
}

TEST(FolderKind, FailsOutsideTheTableAndWhenTheSystemHasNoBase) {
  FakeFolders folders;
  // 0 and 24 lie just outside the table on either side, which catches a bound that is off by one.
  for (int kind : {0, 24, -1, 1000}) {
    EXPECT_EQ(resolve_folder(kind, folders, "id").error(), "unknown path") << kind;
    EXPECT_FALSE(folder_kind_name(kind));
  }
  folders.places.erase(BaseFolder::LocalAppData);
  // Kind 17 is the logs folder below local data, so it fails together with its base.
  EXPECT_EQ(resolve_folder(17, folders, "id").error(), "unknown path");
  // The web view then runs on the engine's own default folder.
  EXPECT_FALSE(webview_data_folder(folders, "id"));
}

// This is the same path that kinds 15 and 16 give.
TEST(FolderKind, TheWebViewProfileIsNamedAfterTheIdentifierUnderLocalData) {
  const FakeFolders folders;
  EXPECT_EQ(webview_data_folder(folders, "com.vorix.app"), std::filesystem::path("/local/com.vorix.app"));
}

}  // namespace
}  // namespace orvanta
