// The link opener as a plugin of the running application: its place in the registry and in every
// page, and a command's road from the handler through a worker and the event loop back to the
// page, with the scope taken from the compiled permission table.

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "bridge/bridge_names.h"
#include "bridge/local_content/local_content_scheme.h"
#include "bridge/page_scripts/page_scripts.h"
#include "invoke_test_support.h"
#include "groups/builtin_tables.h"
#include "opener/opener_plugin.h"
#include "platform/platform.h"
#include "recording_platform.h"
#include "runtime/running_app.h"

namespace orvanta {
namespace {

using nlohmann::json;

// An event loop whose tasks the test runs by hand, on the test's thread.
class ManualLoop final : public EventLoop {
 public:
  void post(std::function<void()> task) override {
    std::lock_guard lock(mutex_);
    tasks_.push_back(std::move(task));
    posted_.notify_all();
  }
  int run(std::function<void()>) override { std::abort(); }
  void request_exit(int) override { std::abort(); }

  // Runs the next task once one arrives; false when none came in time.
  bool run_next() {
    std::unique_lock lock(mutex_);
    if (!posted_.wait_for(lock, std::chrono::seconds(10), [&] { return !tasks_.empty(); }))
      return false;
    auto task = std::move(tasks_.front());
    tasks_.pop_front();
    lock.unlock();
    task();
    return true;
  }

 private:
  std::mutex mutex_;
  std::condition_variable posted_;
  std::deque<std::function<void()>> tasks_;
};

class OpenerPlugin : public ::testing::Test {
 protected:
  void SetUp() override {
    auto launcher = AppLauncher::with_invoke_key("key", testing::sequence_random());
    SystemHandOff system{[this](const std::string& target, StopToken) -> Result<void> {
                           std::lock_guard lock(mutex_);
                           handed_off_.push_back(target);
                           hand_off_thread_ = std::this_thread::get_id();
                           return {};
                         },
                         [](const std::string&, const std::string&, StopToken) -> Result<void> {
                           return make_error("unused");
                         },
                         [](const std::filesystem::path&, const std::vector<std::filesystem::path>&,
                            StopToken) -> Result<void> { return make_error("unused"); }};
    ASSERT_TRUE(launcher.register_plugin(opener_plugin(std::move(system))));
    auto built = RunningApp::build(
        std::move(launcher), build_app_context(shipped_shell_config("https://app.orvanta.io")),
        platform_, {});
    ASSERT_TRUE(built) << built.error();
    app_ = std::move(built).value();
  }

  // Hands a local page's request in the window main to the plugin, runs the answer the worker
  // posts to the loop, and returns it.
  InvokeOutcome call(const std::string& command, const json& arguments) {
    testing::OutcomeRecorder recorder;
    CommandRequest request;
    request.command = command;
    request.payload = arguments;
    request.origin = parse_url(local_base_address(false)).value();
    request.window_label = "main";
    request.webview_label = "main";
    request.reply = recorder.channel();
    // As the dispatcher's permission check hands it on, from the same compiled table.
    request.grant = RequestGrant(
        permissions_.resolve_access("plugin:opener|" + command, "main", "main",
                                    {OriginKind::Local, request.origin}),
        "opener", permissions_);
    const ShellPlugin* plugin = app_->plugins().find("opener");
    EXPECT_TRUE(run_command(plugin->commands, std::move(request), app_->command_threads()));
    EXPECT_TRUE(recorder.outcomes().empty()) << "answered before the loop ran";
    EXPECT_TRUE(loop_.run_next());
    EXPECT_EQ(recorder.outcomes().size(), 1u);
    // Only the loop is asked of the platform: the plugin posts to it and touches no window.
    EXPECT_TRUE(platform_.calls.empty());
    return recorder.outcomes().empty() ? InvokeOutcome{} : recorder.outcomes().front();
  }

  ManualLoop loop_;
  testing::RecordingPlatform platform_{loop_};
  PermissionState permissions_{compiled_permission_table()};
  std::unique_ptr<RunningApp> app_;
  std::mutex mutex_;
  std::vector<std::string> handed_off_;
  std::thread::id hand_off_thread_;
};

TEST_F(OpenerPlugin, ComesFirstInTheRegistryAndInEveryPage) {
  ASSERT_FALSE(app_->plugins().plugins().empty());
  EXPECT_EQ(app_->plugins().plugins().front().name, "opener");
  EXPECT_EQ(app_->plugins().plugins().front().page_scripts,
            std::vector<std::string>{opener_click_script()});
  EXPECT_EQ(app_->global_scripts(),
            (std::vector<std::string>{global_api_script(builtin_answer_shapes()), opener_global_api_script()}));
}

TEST_F(OpenerPlugin, CommandsRunOnAWorkerAndAnswerThroughTheLoop) {
  EXPECT_EQ(call("open_url", {{"url", "https://example.com/a b//c"}}),
            InvokeOutcome::resolved(nullptr));
  EXPECT_EQ(call("open_url", {{"url", "HTTPS://example.com"}}),
            InvokeOutcome::rejected_text("Not allowed to open url HTTPS://example.com"));
  EXPECT_EQ(
      call("open_url", {{"url", "https://example.com"}, {"with", "firefox"}}),
      InvokeOutcome::rejected_text("Not allowed to open url https://example.com with firefox"));
  EXPECT_EQ(call("reveal_item_in_dir", {{"paths", json::array()}}),
            InvokeOutcome::resolved(nullptr));

  std::lock_guard lock(mutex_);
  EXPECT_EQ(handed_off_, std::vector<std::string>{"https://example.com/a%20b//c"});
  EXPECT_NE(hand_off_thread_, std::this_thread::get_id());
}

// The click script is placed exactly as written, so its size is the page's; the names it shares
// with the bridge must still be the bridge's.
TEST(OpenerPageScripts, AreFilledWithTheBridgesNames) {
  const std::string click = opener_click_script();
  EXPECT_EQ(click.size(), 592u);
  EXPECT_EQ(click.find("$$"), std::string::npos);
  EXPECT_NE(click.find(std::string("window.") + bridge_names::kInternalsObject +
                       ".invoke('plugin:opener|open_url', "),
            std::string::npos);
  const std::string addition = opener_global_api_script();
  EXPECT_EQ(addition.find("$$"), std::string::npos);
  EXPECT_NE(addition.find(std::string("window[\"") + bridge_names::kGlobalApiObject + "\"]"),
            std::string::npos);
}

TEST_F(OpenerPlugin, LeavesOtherCommandsToTheDispatcher) {
  CommandRequest request;
  request.command = "open";
  EXPECT_FALSE(run_command(app_->plugins().find("opener")->commands, std::move(request), app_->command_threads()));
}

}  // namespace
}  // namespace orvanta
