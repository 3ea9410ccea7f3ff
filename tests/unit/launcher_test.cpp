#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "invoke_test_support.h"
#include "platform/platform.h"
#include "runtime/app_launcher.h"
#include "runtime/running_app.h"
#include "support/url.h"
#include "support/z85.h"
#include "recording_platform.h"

namespace orvanta {
namespace {

ShellPlugin plugin_named(std::string name, std::vector<std::string>* seen = nullptr) {
  ShellPlugin plugin;
  plugin.name = std::move(name);
  plugin.setup = [seen, name = plugin.name](
                     const PluginServices&,
                     const nlohmann::json& settings) -> Result<CommandTable> {
    if (seen) seen->push_back(name + "=" + settings.dump());
    return CommandTable(handle_no_command);
  };
  return plugin;
}

TEST(PluginRegistry, ReRegisteringANameMovesItToTheEnd) {
  PluginRegistry registry;
  ASSERT_TRUE(registry.add(plugin_named("a")));
  ASSERT_TRUE(registry.add(plugin_named("b")));
  ASSERT_TRUE(registry.add(plugin_named("a")));
  ASSERT_EQ(registry.plugins().size(), 2u);
  EXPECT_EQ(registry.plugins()[0].name, "b");
  EXPECT_EQ(registry.plugins()[1].name, "a");
}

TEST(PluginRegistry, RefusesTheReservedNames) {
  PluginRegistry registry;
  for (const char* name : {"core", kShellName}) {
    const auto added = registry.add(plugin_named(name));
    ASSERT_FALSE(added) << name;
    EXPECT_NE(added.error().find(name), std::string::npos);
  }
  EXPECT_TRUE(registry.plugins().empty());
}

TEST(AppLauncher, DrawsAFreshTwentyCharacterKeyPerLauncher) {
  std::set<std::string> keys;
  for (int i = 0; i < 8; ++i) {
    auto launcher = AppLauncher::create([](std::span<std::uint8_t> bytes) -> Result<void> {
      static std::uint8_t next = 0;
      for (auto& byte : bytes) byte = next++;
      return {};
    });
    ASSERT_TRUE(launcher);
    EXPECT_EQ(launcher->invoke_key().size(), kInvokeKeyLength);
    EXPECT_EQ(z85_decode(launcher->invoke_key())->size(), kInvokeKeyBytes);
    keys.insert(launcher->invoke_key());
  }
  EXPECT_EQ(keys.size(), 8u);
  // The default handler takes no command.
  auto launcher = AppLauncher::with_invoke_key("k", testing::sequence_random());
  CommandRequest greet_request;
  greet_request.command = "greet";
  EXPECT_FALSE(launcher.command_handler()(std::move(greet_request)));
}

TEST(AppLauncher, AFailingRandomSourceFailsTheLauncher) {
  auto launcher = AppLauncher::create([](std::span<std::uint8_t>) -> Result<void> {
    return make_error("no entropy");
  });
  ASSERT_FALSE(launcher);
  EXPECT_EQ(launcher.error(), "failed to draw the invoke key: no entropy");
}

using testing::RecordingPlatform;

AppContext test_context() {
  ShellConfig config = shipped_shell_config("https://app.orvanta.io");
  config.plugins["opener"] = {{"scope", 1}};
  return build_app_context(config);
}

TEST(RunningApp, ListsTheLaunchersPluginsFirstButInitialisesThemLast) {
  std::vector<std::string> initialised;
  auto launcher = AppLauncher::with_invoke_key("key", testing::sequence_random());
  ASSERT_TRUE(launcher.register_plugin(plugin_named("opener", &initialised)));
  ASSERT_TRUE(launcher.register_plugin(plugin_named("extra", &initialised)));
  ShellPlugin path_group = plugin_named("path", &initialised);
  path_group.page_scripts = {"NOT_THE_PATH_GROUP();"};
  ASSERT_TRUE(launcher.register_plugin(path_group));
  RecordingPlatform platform;
  auto app = RunningApp::build(std::move(launcher), test_context(), platform, {"orvanta"});
  ASSERT_TRUE(app) << app.error();
  std::vector<std::string> names;
  for (const auto& plugin : app.value()->plugins().plugins()) names.push_back(plugin.name);
  // A launcher plugin that takes a built-in group's name gives way to the group.
  EXPECT_EQ(names, (std::vector<std::string>{"opener", "extra", "path", "event", "window", "webview",
                                             "app", "resources", "image", "menu", "__CHANNEL__"}));
  EXPECT_NE(app.value()->plugins().find("path")->page_scripts.front(), "NOT_THE_PATH_GROUP();");
  // Each plugin gets its entry of the plugin settings, null when there is none, after the groups.
  EXPECT_EQ(initialised,
            (std::vector<std::string>{"opener={\"scope\":1}", "extra=null", "path=null"}));
  EXPECT_EQ(app.value()->arguments(), std::vector<std::string>{"orvanta"});
  // Building makes no window; only running the application does.
  EXPECT_TRUE(platform.calls.empty());
}

// The channel data ids come from the same secure source as the invoke key.
TEST(RunningApp, ItsChannelQueueDrawsIdsFromTheLaunchersRandomSource) {
  std::size_t draws = 0;
  auto launcher =
      AppLauncher::with_invoke_key("key", [&draws](std::span<std::uint8_t> buffer) -> Result<void> {
        ++draws;
        std::fill(buffer.begin(), buffer.end(), std::uint8_t{0xA5});
        return {};
      });
  RecordingPlatform platform;
  auto app = RunningApp::build(std::move(launcher), test_context(), platform, {});
  ASSERT_TRUE(app) << app.error();
  const std::size_t drawn_before = draws;
  const auto id =
      app.value()->channel_queue()->store(testing::quiet_document(), InvokeOutcome::resolved(1));
  ASSERT_TRUE(id) << id.error();
  EXPECT_EQ(*id, 0xA5A5A5A5u);
  EXPECT_GT(draws, drawn_before);
}

TEST(RunningApp, APluginThatFailsToInitialiseFailsTheBuild) {
  auto launcher = AppLauncher::with_invoke_key("key", testing::sequence_random());
  ShellPlugin broken = plugin_named("broken");
  broken.setup = [](const PluginServices&, const nlohmann::json&) -> Result<CommandTable> {
    return make_error("no");
  };
  ASSERT_TRUE(launcher.register_plugin(broken));
  RecordingPlatform platform;
  auto app = RunningApp::build(std::move(launcher), test_context(), platform, {});
  ASSERT_FALSE(app);
  EXPECT_EQ(app.error(), "plugin broken failed to initialise: no");
}

TEST(AppContext, CarriesTheShippedIdentity) {
  const AppContext context = test_context();
  EXPECT_EQ(context.config.identifier, "com.vorix.app");
  EXPECT_EQ(context.config.identifier.size(), 13u);
  EXPECT_EQ(context.package.version.to_string(), "1.0.2");
  EXPECT_EQ(context.package.name, "Orvanta");
  EXPECT_EQ(context.package.package_name, "vorix-shell");
  const auto remote = parse_url(context.config.remote_address);
  ASSERT_TRUE(remote) << remote.error();
  EXPECT_EQ(remote->href(), "https://app.orvanta.io/#/square");
  ASSERT_EQ(context.config.app.windows.size(), 1u);
  EXPECT_FALSE(context.config.app.security.freeze_prototype);
  EXPECT_FALSE(context.config.app.security.content_security_policy);
}

}  // namespace
}  // namespace orvanta
