// The built-in groups that work on the calling window's resources, as the running application
// registers them.
#include <gtest/gtest.h>

#include "invoke_test_support.h"
#include "runtime/app_launcher.h"
#include "runtime/running_app.h"
#include "recording_platform.h"

namespace orvanta {
namespace {

class ResourceGroups : public ::testing::Test {
 protected:
  // A fatal assertion here keeps the test body from running, so no test uses an app that was not
  // built.
  void SetUp() override {
    auto built = RunningApp::build(AppLauncher::with_invoke_key("key", testing::sequence_random()),
                                   build_app_context(shipped_shell_config("https://app.orvanta.io")),
                                   platform, {});
    ASSERT_TRUE(built) << built.error();
    app = std::move(built).value();
  }

  InvokeOutcome call(const std::string& group, const std::string& command,
                     nlohmann::json arguments, const std::string& window = "main") {
    testing::OutcomeRecorder recorder;
    CommandRequest request;
    request.command = command;
    request.payload = std::move(arguments);
    request.window_label = window;
    request.webview_label = window;
    request.reply = recorder.channel();
    EXPECT_TRUE(run_command(app->plugins().find(group)->commands, std::move(request), app->command_threads())) << command;
    const auto outcomes = recorder.outcomes();
    return outcomes.empty() ? InvokeOutcome::rejected_text("no answer") : outcomes.front();
  }

  // These groups work on the calling window's resources alone; no window is asked.
  void TearDown() override { EXPECT_TRUE(platform.calls.empty()); }

  testing::RecordingPlatform platform;
  std::unique_ptr<RunningApp> app;
};

TEST_F(ResourceGroups, BundleTypeAnswersTheJsonStringNsis) {
  // The answer is JSON text, so the quotation marks belong to the expected value.
  EXPECT_EQ(call("app", "bundle_type", nlohmann::json::object()).json_text, "\"nsis\"");
}

TEST_F(ResourceGroups, TheDefaultIconBecomesAnImageOfTheCallingWindow) {
  const InvokeOutcome made = call("app", "default_window_icon", nlohmann::json::object());
  ASSERT_EQ(made.kind, InvokeOutcome::Kind::ResolvedJson) << made.json_text;
  const auto rid = nlohmann::json::parse(made.json_text).get<ResourceId>();
  EXPECT_EQ(call("image", "size", {{"rid", rid}}),
            InvokeOutcome::resolved(nlohmann::json{{"width", 256}, {"height", 256}}));
  const auto icon = app->context().default_window_icon->rgba;
  EXPECT_EQ(call("image", "rgba", {{"rid", rid}}),
            InvokeOutcome::resolved_bytes(std::vector<std::uint8_t>(icon.begin(), icon.end())));
  // The id is valid, but it belongs to "main"; a request from another window is rejected.
  EXPECT_TRUE(call("image", "size", {{"rid", rid}}, "other").is_rejected());
}

// A foreign id gives the same "not found" text as a freed one, so a window learns nothing about
// the resources of others. The refused attempt also leaves the resource in place, since its owner
// can still close it afterwards.
TEST_F(ResourceGroups, CloseFreesTheIdAndThenRefusesIt) {
  const InvokeOutcome made =
      call("image", "new", {{"rgba", {1, 2, 3, 4}}, {"width", 1}, {"height", 1}});
  const auto rid = nlohmann::json::parse(made.json_text).get<ResourceId>();
  EXPECT_EQ(call("resources", "close", {{"rid", rid}}, "other"),
            InvokeOutcome::rejected_text("resource id " + std::to_string(rid) + " not found"));
  EXPECT_EQ(call("resources", "close", {{"rid", rid}}), InvokeOutcome::resolved(nullptr));
  // The new image was the only resource in the application, so closing it brings the count to
  // zero.
  EXPECT_EQ(app->resources().size(), 0u);
  EXPECT_EQ(call("resources", "close", {{"rid", rid}}),
            InvokeOutcome::rejected_text("resource id " + std::to_string(rid) + " not found"));
  EXPECT_EQ(call("resources", "close", nlohmann::json::object()),
            InvokeOutcome::rejected_text(
                "invalid args `rid` for command `close`: command close missing required key rid"));
}

}  // namespace
}  // namespace orvanta
