// The default window icon on a real X display: the program shows its window under Xvfb, and the
// application window's icon property holds the compiled icon, also after the browser has written
// the page's favicon over it on a title change, and after any other client has.

#include <signal.h>

#include <algorithm>
#include <optional>
#include <vector>

#include "context/default_window_icon.h"
#include "display_fixture.h"

namespace orvanta::e2e {
namespace {

using namespace std::chrono_literals;

// The compiled icon as the property holds it: width, height, then 0xAARRGGBB per pixel.
std::vector<unsigned long> default_icon_property() {
  const WindowIcon icon = compiled_default_window_icon();
  std::vector<unsigned long> property = {icon.width, icon.height};
  for (std::size_t at = 0; at + 3 < icon.rgba.size(); at += 4) {
    property.push_back(static_cast<unsigned long>(icon.rgba[at + 3]) << 24 |
                       static_cast<unsigned long>(icon.rgba[at]) << 16 |
                       static_cast<unsigned long>(icon.rgba[at + 1]) << 8 | icon.rgba[at + 2]);
  }
  return property;
}

// Compares without printing a quarter of a million numbers.
::testing::AssertionResult is_default_icon(const std::vector<unsigned long>& property) {
  static const auto expected = default_icon_property();
  if (property.size() != expected.size()) {
    return ::testing::AssertionFailure()
           << property.size() << " values, not " << expected.size()
           << (property.size() >= 2
                   ? " (" + std::to_string(property[0]) + " x " + std::to_string(property[1]) + ")"
                   : std::string());
  }
  for (std::size_t at = 0; at < expected.size(); ++at) {
    if (property[at] != expected[at]) {
      return ::testing::AssertionFailure()
             << "value " << at << " is " << std::hex << property[at] << ", not " << expected[at];
    }
  }
  return ::testing::AssertionSuccess();
}

using WindowIconOnDisplay = DisplayFixture;

TEST_F(WindowIconOnDisplay, TheApplicationWindowKeepsTheDefaultIconOverTheBrowsersOwn) {
  // The browser writes the page's favicon as the window's icon on each title change.
  serve_page("/renamed.html",
             R"(addEventListener("load", () => { document.title = "renamed"; });)");
  watch().mark_title("renamed");
  auto program = launch(
      {{"headed", true}, {"windows", {{{"url", origin() + "/renamed.html"}, {"title", "Icon"}}}}},
      {{"DISPLAY", display().name()}});

  std::optional<DisplayWatch::WindowId> window;
  const bool renamed = watch().until(
      [&] {
        if (!window) window = watch().window_titled("renamed");
        if (!window) return false;
        // The browser's write after the title change, and the program's after that.
        const auto since = watch().icon_writes_since_title(*window);
        return since && *since >= 2 && is_default_icon(watch().icon(*window));
      },
      60s);
  ASSERT_TRUE(window) << program->error_output();
  ASSERT_TRUE(renamed) << "icon writes since the title: "
                       << watch().icon_writes_since_title(*window).value_or(-1) << "; "
                       << is_default_icon(watch().icon(*window)).message();
  // The window belongs to the browser, the program's child.
  const auto children = children_of(program->pid());
  EXPECT_NE(std::find(children.begin(), children.end(), watch().owner(*window)), children.end());

  // Another client's icon is replaced as well.
  const int writes = watch().icon_writes(*window);
  watch().write_icon(*window, {1, 1, 0xFF00FF00UL});
  EXPECT_TRUE(watch().until(
      [&] {
        return watch().icon_writes(*window) >= writes + 2 && is_default_icon(watch().icon(*window));
      },
      20s))
      << is_default_icon(watch().icon(*window)).message();

  program->signal(SIGTERM);
  EXPECT_EQ(program->wait(20s), 0) << program->error_output();
  EXPECT_TRUE(wait_until_gone(profile_folder(), 10s).empty());
}

}  // namespace
}  // namespace orvanta::e2e
