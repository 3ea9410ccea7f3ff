// Chromium honours only the last of repeated feature switches, so they are folded into one.

#include <gtest/gtest.h>

#include "platform/engine/chromium/browser_switches.h"

namespace orvanta::linux_backend {
namespace {

struct SwitchCase {
  std::vector<std::string> given;
  std::vector<std::string> expected;
};

TEST(BrowserSwitches, FeatureSwitchesAreFoldedIntoOneOfEachKind) {
  const std::vector<SwitchCase> cases = {
      {{"--headless", "--app=x"}, {"--headless", "--app=x"}},
      {{"--disable-features=A", "--headless", "--disable-features=B,A", "--app=x"},
       {"--disable-features=A,B", "--headless", "--app=x"}},
      {{"--enable-features=C", "--disable-features=A", "--enable-features=D,,C"},
       {"--enable-features=C,D", "--disable-features=A"}},
      {{"--disable-features="}, {"--disable-features="}},
      // Other switches with similar names stay as they are.
      {{"--disable-features-x=A", "--disable-feature=B"}, {"--disable-features-x=A", "--disable-feature=B"}},
  };
  for (const auto& c : cases) EXPECT_EQ(merge_feature_switches(c.given), c.expected);
}

}  // namespace
}  // namespace orvanta::linux_backend
