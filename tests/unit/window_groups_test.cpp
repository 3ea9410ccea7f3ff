// The window and webview groups' handlers over a platform whose reports the test writes: labels
// checked before the platform is asked (the caller's own when none is given), only the parts of a report a command needs asked for, the
// title bar's toggle following what the window allows, and what the platform cannot tell refused.

#include <gtest/gtest.h>

#include "context/app_context.h"
#include "context/shell_config.h"
#include "invoke_test_support.h"
#include "platform/platform.h"
#include "recording_platform.h"
#include "runtime/running_app.h"
#include "two_window_app.h"

namespace orvanta {
namespace {

using nlohmann::json;

// Each test starts from a fresh recording platform and an app with the windows main and second
// that has already been run. A test writes platform_.report to decide what the platform knows,
// sends commands with call(), and compares the outcome with what the platform was asked or told.
class WindowGroupHandlers : public ::testing::Test {
 protected:
  // A fatal failure here keeps googletest from running the test body, so the tests use app_
  // without checking it.
  void SetUp() override {
    platform_.devtools_refusal = "internal_toggle_devtools is not supported on this platform";
    auto built = testing::build_two_window_app(platform_);
    ASSERT_TRUE(built) << built.error();
    app_ = std::move(built).value();
    ASSERT_EQ(app_->run(), 0);
  }

  // Sends one command as the main page would and hands back its outcome. The loop is drained
  // before the recorder is read, so an answer posted to the platform's loop has arrived by then. A
  // command must answer exactly once; with no answer the test fails and an empty outcome is
  // returned, since front() of an empty list is undefined. The group must be one the app
  // registered, as the lookup's result is used as it stands.
  InvokeOutcome call(const std::string& group, const std::string& command, const json& arguments) {
    testing::OutcomeRecorder recorder;
    CommandRequest request;
    request.command = command;
    request.payload = arguments;
    request.window_label = "main";
    request.webview_label = "main";
    request.reply = recorder.channel();
    EXPECT_TRUE(run_command(app_->plugins().find(group)->commands, std::move(request), app_->command_threads()));
    platform_.loop.drain();
    EXPECT_EQ(recorder.outcomes().size(), 1u);
    return recorder.outcomes().empty() ? InvokeOutcome{} : recorder.outcomes().front();
  }

  // The queries the platform was asked while the command ran.
  std::vector<std::pair<std::string, platform::WindowQuery>> asked_for(const std::string& group, const std::string& command,
                                                                       const json& arguments, const InvokeOutcome& expected) {
    // The log is never cleared, so its length before the call marks where this command's own
    // queries begin.
    const std::size_t before = platform_.asked.size();
    EXPECT_EQ(call(group, command, arguments), expected) << command;
    return {platform_.asked.begin() + static_cast<std::ptrdiff_t>(before), platform_.asked.end()};
  }

  // Declared before app_ so that it is destroyed after the app built over it.
  testing::RecordingPlatform platform_;
  std::unique_ptr<RunningApp> app_;
};

TEST_F(WindowGroupHandlers, ListsWindowsAndWebviewsInCreationOrderWithoutAskingThePlatform) {
  EXPECT_EQ(call("window", "get_all_windows", json::object()), InvokeOutcome::resolved(json{"main", "second"}));
  // The label is checked but does not filter: asking about second still lists both web views.
  EXPECT_EQ(call("webview", "get_all_webviews", {{"label", "second"}}),
            InvokeOutcome::resolved(json::array({{{"label", "main"}, {"windowLabel", "main"}},
                                                 {{"label", "second"}, {"windowLabel", "second"}}})));
  // Even a list that does not depend on the label is refused when the label names no window.
  EXPECT_EQ(call("window", "get_all_windows", {{"label", "third"}}),
            InvokeOutcome::rejected_text("window not found"));
  // Nothing clears the log after SetUp, so this also holds the app's start to asking nothing.
  EXPECT_TRUE(platform_.asked.empty());
}

TEST_F(WindowGroupHandlers, UnknownLabelsAreRefusedBeforeThePlatformIsAsked) {
  // Labels are compared exactly, so a capital letter is enough to make one unknown.
  EXPECT_EQ(call("window", "inner_size", {{"label", "Main"}}), InvokeOutcome::rejected_text("window not found"));
  // An empty label counts as given: it is looked up and refused, and does not fall back to the
  // caller's own web view.
  EXPECT_EQ(call("webview", "webview_position", {{"label", ""}}),
            InvokeOutcome::rejected_text("webview not found"));
  // An array has no keys at all, which is reported as a missing label and not taken as a request
  // about the caller's own window.
  EXPECT_EQ(call("window", "title", json::array()),
            InvokeOutcome::rejected_text(
                "invalid args `label` for command `title`: command title missing required key label"));
  EXPECT_TRUE(platform_.asked.empty());
}

TEST_F(WindowGroupHandlers, AsksOnlyForThePartOfTheReportItReads) {
  platform_.report.maximized = true;
  platform_.report.inner_size = {2560, 1440};
  const auto state = asked_for("window", "is_maximized", {{"label", "second"}}, InvokeOutcome::resolved(true));
  // Without this check the loop below would pass on an empty list and prove nothing.
  EXPECT_FALSE(state.empty());
  for (const auto& [label, query] : state) {
    EXPECT_EQ(label, "second");
    EXPECT_TRUE(query.state);
    EXPECT_FALSE(query.content || query.bounds || query.status || query.monitors);
  }
  // Without a label the command is about the caller's own web view.
  const auto content = asked_for("webview", "webview_size", json::object(),
                                 InvokeOutcome::resolved({{"width", 2560}, {"height", 1440}}));
  EXPECT_FALSE(content.empty());
  for (const auto& [label, query] : content) {
    EXPECT_EQ(label, "main");
    EXPECT_TRUE(query.content);
    EXPECT_FALSE(query.state || query.bounds || query.status || query.monitors);
  }
}

TEST_F(WindowGroupHandlers, MonitorsAndTheCursorAsFarAsThePlatformKnowsThem) {
  // The left monitor keeps an empty name and the default position, so it also shows that a
  // nameless monitor is answered with a null name.
  MonitorInfo left;
  left.size = {1920, 1080};
  MonitorInfo right = left;
  right.position = {1920, 0};
  right.name = "HDMI-1";
  platform_.report.monitors = {left, right};
  // An index into the monitors above: 1 is the right one.
  platform_.report.current_monitor = 1;
  // Parsed before comparing, so neither the order of keys nor the spelling of a number, 1 or 1.0,
  // matters.
  EXPECT_EQ(json::parse(call("window", "current_monitor", {{"label", "main"}}).json_text),
            (json{{"name", "HDMI-1"},
                  {"size", {{"width", 1920}, {"height", 1080}}},
                  {"position", {{"x", 1920}, {"y", 0}}},
                  {"workArea", {{"size", {{"width", 0}, {"height", 0}}}, {"position", {{"x", 0}, {"y", 0}}}}},
                  {"scaleFactor", 1}}));
  // A primary monitor the report does not name is a null answer, not a refusal, unlike the unknown
  // cursor below.
  EXPECT_EQ(call("window", "primary_monitor", {{"label", "main"}}), InvokeOutcome::resolved(nullptr));
  // A monitor holds its left and top edges but not its right and bottom ones. The left one covers
  // x from 0 up to but not including 1920, so 1919.5 is still on it and 1920 is on HDMI-1. That
  // one ends before 1920 + 1920 = 3840, and y = 1080 is below both.
  const struct {
    json x, y;
    json name;  // of the monitor found; false when none is
  } points[] = {{0, 0, nullptr}, {1919.5, 1079, nullptr}, {1920, 0, "HDMI-1"}, {3839, 500, "HDMI-1"},
                {3840, 0, false}, {-1, 0, false}, {100, 1080, false}};
  for (const auto& point : points) {
    const auto found = call("window", "monitor_from_point", {{"label", "main"}, {"x", point.x}, {"y", point.y}});
    ASSERT_FALSE(found.is_rejected()) << found.json_text;
    const json answer = json::parse(found.json_text);
    // False marks a point on no monitor because null is already taken by the monitor without a
    // name.
    if (point.name == false) {
      EXPECT_TRUE(answer.is_null()) << point.x << "," << point.y;
    } else {
      EXPECT_EQ(answer["name"], point.name) << point.x << "," << point.y;
    }
  }
  EXPECT_EQ(call("window", "monitor_from_point", {{"label", "main"}, {"x", 0}}),
            InvokeOutcome::rejected_text("invalid args `y` for command `monitor_from_point`: command "
                                         "monitor_from_point missing required key y"));
  // The report has no cursor yet, so the command is refused instead of answering a made-up
  // position.
  EXPECT_EQ(call("window", "cursor_position", {{"label", "main"}}),
            InvokeOutcome::rejected_text("cursor_position is not supported on this platform"));
  // A negative coordinate is a position like any other and must come through with its sign.
  platform_.report.cursor = PhysicalPosition{5, -2};
  EXPECT_EQ(call("window", "cursor_position", {{"label", "main"}}),
            InvokeOutcome::resolved({{"x", 5}, {"y", -2}}));
}

TEST_F(WindowGroupHandlers, TheTitleBarToggleMaximisesRestoresOrLeavesAWindowThatMayNot) {
  const json main = {{"label", "main"}};
  // Each toggle flips the window: the last word the platform had is the opposite of the one before.
  EXPECT_EQ(call("window", "internal_toggle_maximize", main), InvokeOutcome::resolved(nullptr));
  // Fatal, because back() on an empty list is undefined.
  ASSERT_FALSE(platform_.maximise_calls.empty());
  EXPECT_TRUE(platform_.maximise_calls.back());
  EXPECT_EQ(call("window", "internal_toggle_maximize", main), InvokeOutcome::resolved(nullptr));
  EXPECT_FALSE(platform_.maximise_calls.back());
  const std::size_t told = platform_.maximise_calls.size();
  // Both flags are set again on each pass and one is cleared, so each flag alone is shown to be
  // enough to stop the toggle. The command still resolves with null; only the unchanged count of
  // calls tells that the platform was left alone.
  for (auto flag : {&platform::WindowReport::resizable, &platform::WindowReport::maximizable}) {
    platform_.report.resizable = platform_.report.maximizable = true;
    platform_.report.*flag = false;
    EXPECT_EQ(call("window", "internal_toggle_maximize", main), InvokeOutcome::resolved(nullptr));
  }
  EXPECT_EQ(platform_.maximise_calls.size(), told);
  // The platform's own refusal, set in SetUp, reaches the page word for word.
  EXPECT_EQ(call("webview", "internal_toggle_devtools", main),
            InvokeOutcome::rejected_text("internal_toggle_devtools is not supported on this platform"));
}

}  // namespace
}  // namespace orvanta
