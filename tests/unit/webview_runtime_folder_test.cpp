// Only a fixed runtime folder points the web view engine anywhere, and only under a known
// executable folder.

#include <gtest/gtest.h>

#include "context/webview_runtime_folder.h"

namespace orvanta {
namespace {

TEST(WebViewRuntimeFolder, AFixedFolderIsTakenUnderTheExecutablesFolderAndNothingElseActs) {
  using Kind = WebViewInstallMode::Kind;
  const std::filesystem::path executable = std::filesystem::path("programs") / "orvanta";
  EXPECT_EQ(fixed_runtime_folder({Kind::FixedRuntime, true, "runtime"}, executable), executable / "runtime");
  EXPECT_EQ(fixed_runtime_folder({Kind::FixedRuntime, true, "runtime"}, std::nullopt), std::nullopt);
  for (const Kind kind : {Kind::Skip, Kind::DownloadBootstrapper, Kind::EmbedBootstrapper, Kind::OfflineInstaller}) {
    EXPECT_EQ(fixed_runtime_folder({kind, true, "runtime"}, executable), std::nullopt);
  }
  // The shipped configuration downloads the bootstrapper, so nothing is set.
  EXPECT_EQ(fixed_runtime_folder(WebViewInstallMode{}, executable), std::nullopt);
}

}  // namespace
}  // namespace orvanta
