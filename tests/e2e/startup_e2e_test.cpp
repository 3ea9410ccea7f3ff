// The program's start-up and ending, through the real start-up path in headless Chromium, with the
// demo site on loopback standing in for the remote application.

#include <signal.h>

#include "shell_fixture.h"
#include "virtual_display.h"

namespace orvanta::e2e {
namespace {

using namespace std::chrono_literals;

class Startup : public ShellFixture {};

#ifdef ORVANTA_E2E_ENGINE_CHROMIUM
constexpr std::size_t kEngineChildren = 1;
#else
constexpr std::size_t kEngineChildren = 2;
#endif

// The length is compared first, because subtracting a longer tail from a shorter text would wrap
// around to a huge offset.
bool ends_with(const std::string& text, const std::string& tail) {
  return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

TEST_F(Startup, MainWindowOpensTheRemoteAddressAtItsSizeAndClosingItEndsWithZero) {
  close_windows_on_checkin(true);
  auto program = launch();
  const auto report = next_checkin();
  ASSERT_TRUE(report) << program->error_output();
  EXPECT_EQ((*report)["href"], origin() + "/#/square");
  EXPECT_EQ((*report)["innerWidth"], 1280);
  EXPECT_EQ((*report)["innerHeight"], 720);
  // The page is the window's first and only history entry, with the bridge's scripts in place.
  EXPECT_EQ((*report)["historyLength"], 1);
  EXPECT_EQ((*report)["bridge"], true);
  // The page asked to close its window, as a user would; the last window gone ends the program.
  EXPECT_EQ(program->wait(20s), 0) << program->error_output();
  EXPECT_EQ(program->error_output(), "");
  // The profile lives in the local data folder under the application identifier.
  EXPECT_TRUE(std::filesystem::is_directory(profile_folder()));
}

// Three windows are defined but only two may report, because the middle one has its creation
// turned off.
TEST_F(Startup, WindowsAreCreatedInConfigurationOrderAndOnlyWhenAskedFor) {
  auto program = launch({{"windows",
                          {{{"label", "first"}, {"url", origin() + "/?window=first"}},
                           {{"label", "hidden"}, {"create", false}, {"url", origin() + "/?window=hidden"}},
                           {{"label", "second"}, {"url", origin() + "/?window=second"}, {"width", 640},
                            {"height", 480}}}}});
  auto one = next_checkin();
  auto two = next_checkin();
  ASSERT_TRUE(one && two) << program->error_output();
  // Check-ins arrive in the order the pages finish loading, which can differ from the order the
  // windows were made. timeOrigin is when each document began, so sorting by it recovers the
  // creation order.
  if ((*one)["timeOrigin"] > (*two)["timeOrigin"]) std::swap(one, two);
  EXPECT_EQ((*one)["href"], origin() + "/?window=first");
  EXPECT_EQ((*two)["href"], origin() + "/?window=second");
  EXPECT_EQ((*two)["innerWidth"], 640);
  EXPECT_EQ((*two)["innerHeight"], 480);
  EXPECT_FALSE(next_checkin(2s)) << "the definition with create off opened a window";
  // A quit request ends the program with 0 and takes the browser with it.
  program->signal(SIGTERM);
  EXPECT_EQ(program->wait(20s), 0) << program->error_output();
}

// On a display the browser draws a frame around each page; the page still gets the definition's
// size, the first window (which waits for its page while the browser starts) and a later one alike.
TEST_F(Startup, OnADisplayEachPageGetsItsDefinitionsSizeInsideTheBrowsersFrame) {
  VirtualDisplay display;
  ASSERT_FALSE(display.name().empty()) << display.failure();
  auto program = launch({{"headed", true},
                         {"windows",
                          {{{"label", "first"}, {"url", origin() + "/?window=first"}, {"width", 1000}, {"height", 700}},
                           {{"label", "second"}, {"url", origin() + "/?window=second"}, {"width", 640},
                            {"height", 480}}}}},
                        {{"DISPLAY", display.name()}});
  auto one = next_checkin(60s);
  auto two = next_checkin(60s);
  ASSERT_TRUE(one && two) << program->error_output();
  if ((*one)["href"] != origin() + "/?window=first") std::swap(one, two);
  EXPECT_EQ((*one)["href"], origin() + "/?window=first");
  EXPECT_EQ((*one)["innerWidth"], 1000);
  EXPECT_EQ((*one)["innerHeight"], 700);
  EXPECT_EQ((*two)["innerWidth"], 640);
  EXPECT_EQ((*two)["innerHeight"], 480);
  EXPECT_EQ((*one)["historyLength"], 1);
  EXPECT_EQ((*two)["historyLength"], 1);
  program->signal(SIGTERM);
  EXPECT_EQ(program->wait(20s), 0) << program->error_output();
}

TEST_F(Startup, NoWindowToCreateKeepsTheLoopRunningWithoutABrowser) {
  auto program = launch({{"windows", {{{"create", false}, {"url", origin()}}}}});
  // No status after three seconds means the program is still running, although it has no window.
  EXPECT_FALSE(program->wait(3s));
  EXPECT_TRUE(processes_mentioning(profile_folder()).empty());
  program->signal(SIGINT);
  EXPECT_EQ(program->wait(10s), 0);
}

TEST_F(Startup, KillingTheBrowserEndsTheProgramWith101AndLeavesNothingBehind) {
  auto program = launch();
  ASSERT_TRUE(next_checkin()) << program->error_output();
  const auto browsers = children_of(program->pid());
  // Chromium is one child (its own helpers are its children); WebKitGTK starts a network process
  // and a web process.
  ASSERT_EQ(browsers.size(), kEngineChildren);
  for (pid_t browser : browsers) ::kill(browser, SIGKILL);
  EXPECT_EQ(program->wait(20s), 101);
  EXPECT_NE(program->error_output().find("the web view runtime stopped unexpectedly"), std::string::npos)
      << program->error_output();
  // The fixture checks that no process of the profile is left.
}

// SIGKILL cannot be handled, so the program has no chance to clean up and the browser must go away
// without its help.
TEST_F(Startup, KillingTheProgramTakesTheBrowserWithIt) {
  auto program = launch();
  ASSERT_TRUE(next_checkin()) << program->error_output();
  program->signal(SIGKILL);
  // wait() reports death by a signal as the negated number, here -9.
  EXPECT_EQ(program->wait(10s), -SIGKILL);
  EXPECT_TRUE(wait_until_gone(profile_folder(), 10s).empty());
}

// The context is built on a thread of its own, so two reports are expected: the thread's, with the
// cause, and then the program's closing line.
TEST_F(Startup, AContextThatCannotBeBuiltEndsWith101AfterTheThreadsReport) {
  auto program = launch({{"remoteAddress", "not a url"}});
  EXPECT_EQ(program->wait(20s), 101);
  const std::string errors = program->error_output();
  // Only the start of the line is matched, as the place named after it is left open.
  EXPECT_NE(errors.find("thread 'orvanta-context' stopped at "), std::string::npos) << errors;
  EXPECT_NE(errors.find("the remote address \"not a url\" is not a valid URL"), std::string::npos) << errors;
  // The leading line break requires the message to stand on a line of its own, and the tail check
  // requires it to be the last one.
  EXPECT_TRUE(ends_with(errors, "\nerror: the application context failed during its creation\n")) << errors;
}

TEST_F(Startup, AWindowThatCannotBeBuiltEndsWith101) {
  struct Case {
    const char* name;
    nlohmann::json config;
    std::map<std::string, std::string> environment;
    const char* expected;
  };
  const Case cases[] = {
      {"unknown parent", {{"windows", {{{"url", origin()}, {"parent", "nowhere"}}}}}, {},
       "Failed to setup app: window not found"},
#ifdef ORVANTA_E2E_ENGINE_CHROMIUM
      {"no engine on PATH", nlohmann::json::object(), {{"PATH", "/nonexistent"}},
       "Failed to setup app: no web view runtime: `chromium` was not found on PATH"},
#else
      {"no display", nlohmann::json::object(), {{"DISPLAY", ":nonexistent"}},
       "Failed to setup app: cannot open the display"},
#endif
  };
  for (const auto& c : cases) {
    auto program = launch(c.config, c.environment);
    EXPECT_EQ(program->wait(20s), 101) << c.name;
    EXPECT_NE(program->error_output().find(c.expected), std::string::npos)
        << c.name << ": " << program->error_output();
  }
}

}  // namespace
}  // namespace orvanta::e2e
