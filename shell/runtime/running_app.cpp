#include "runtime/running_app.h"

#include "groups/builtin_groups.h"
#include "groups/builtin_tables.h"
#include "runtime/close_requests.h"
#include "runtime/document_scripts.h"
#include "runtime/loop_checked_platform.h"
#include "runtime/window_events.h"
#include "runtime/window_request.h"
#include "support/fatal_stop.h"

namespace orvanta {

RunningApp::RunningApp(AppLauncher launcher, AppContext context, platform::Platform& platform,
                       std::vector<std::string> arguments)
    : context_(std::move(context)),
      checked_platform_(kChecksLoopThread ? loop_checked_platform(platform) : nullptr),
      platform_(checked_platform_ ? *checked_platform_ : platform),
      invoke_key_(launcher.invoke_key()),
      invoke_script_(invoke_key_, platform.page_addressing().document_token),
      permission_state_(context_.permissions),
      origin_rules_(make_origin_rules(context_.config.build.frontend_dist, {},
                                      platform.page_addressing().custom_schemes)),
      access_policy_(permission_state_, origin_rules_),
      command_handler_(launcher.command_handler()),
      channel_queue_(std::make_shared<ChannelDataQueue>(launcher.secure_random())),
      setup_(launcher.setup()),
      arguments_(std::move(arguments)),
      global_scripts_(global_page_scripts(builtin_answer_shapes())),
      command_threads_{[&loop = platform_.event_loop()](std::function<void()> task) { loop.post(std::move(task)); },
                       [this](std::function<void(StopToken)> task) { workers_.spawn(std::move(task)); }} {}

Result<std::unique_ptr<RunningApp>> RunningApp::build(AppLauncher launcher, AppContext context,
                                                      platform::Platform& platform,
                                                      std::vector<std::string> arguments) {
  std::vector<ShellPlugin> launcher_plugins = launcher.plugins().plugins();
  std::unique_ptr<RunningApp> app(
      new RunningApp(std::move(launcher), std::move(context), platform, std::move(arguments)));
  std::vector<ShellPlugin> groups = builtin_groups({app->context_, app->platform_.event_loop(), app->platform_,
                                                    app->events_, app->resources_, app->open_windows_});
  groups.push_back(channel_group(app->channel_queue_));
  // The window shell's groups are built ready; the launcher's plugins are set up after them.
  for (ShellPlugin& plugin : launcher_plugins) {
    if (auto ready = app->initialise(plugin); !ready) return make_error(ready.error());
  }
  // The registry lists the launcher's plugins first. Built-in names are never reserved, so adding
  // cannot fail; a launcher plugin that took a group's name gives way to the group.
  for (auto* plugins : {&launcher_plugins, &groups}) {
    for (ShellPlugin& plugin : *plugins) (void)app->plugins_.add(std::move(plugin));
  }
  const PluginRegistry& registry = app->plugins_;
  app->dispatcher_ = std::make_unique<Dispatcher>(
      app->invoke_key_, app->access_policy_,
      [&registry](std::string_view name) -> const CommandTable* {
        const ShellPlugin* plugin = registry.find(std::string(name));
        return plugin ? &plugin->commands : nullptr;
      },
      app->command_handler_, write_to_stderr, std::chrono::steady_clock::now, app->command_threads_);
  return app;
}

Result<void> RunningApp::initialise(ShellPlugin& plugin) {
  if (!plugin.setup) return {};
  const auto found = context_.config.plugins.find(plugin.name);
  const nlohmann::json settings = found == context_.config.plugins.end() ? nlohmann::json() : found->second;
  auto commands =
      plugin.setup(PluginServices{platform_.event_loop(), workers_, permission_state_}, settings);
  if (!commands)
    return make_error("plugin " + plugin.name + " failed to initialise: " + commands.error());
  plugin.commands = std::move(commands).value();
  return {};
}

int RunningApp::run() {
  loop_thread_ = std::this_thread::get_id();
  platform_.on_window_destroyed([this](const std::string& label) { on_window_destroyed(label); });
  platform_.on_window_event([this](const platform::WindowEvent& event) { emit_window_event(events_, event); });
  platform_.on_close_requested([this](const std::string& label) { return request_window_close(events_, label); });
  const int status = platform_.event_loop().run([this] { on_ready(); });
  platform_.shutdown();
  return status;
}

void RunningApp::on_ready() {
  for (const auto& definition : context_.config.app.windows) {
    // The pointers refer to definitions inside the application's own context, whose window list
    // must not change while windows are still being created.
    if (definition.create) pending_windows_.push_back(&definition);
  }
  create_windows_from(0);
}

// Windows are built one after another in configuration order; the setup step runs after the last.
void RunningApp::create_windows_from(std::size_t index) {
  if (index == pending_windows_.size()) {
    if (auto ready = setup_(); !ready) fatal_stop("Failed to setup app: " + ready.error());
    return;
  }
  const WindowDefinition& definition = *pending_windows_[index];
  if (definition.parent && !open_windows_.contains(*definition.parent)) {
    fatal_stop("Failed to setup app: window not found");
  }
  const WindowWiring wiring{context_, platform_.folders(), invoke_key_, channel_queue_,
                            [dispatcher = dispatcher_.get()](CommandRequest&& command) {
                              dispatcher->dispatch(std::move(command));
                            },
                            platform_.page_addressing()};
  auto request = window_request(definition, wiring, document_scripts(definition));
  if (!request) fatal_stop("Failed to setup app: " + request.error());
  platform_.create_window(std::move(request).value(), [this, index, label = definition.label](Result<void> made) {
    if (!made) fatal_stop("Failed to setup app: " + made.error());
    open_windows_.add(label);
    emit_window_created(events_, label);
    create_windows_from(index + 1);
  });
}

void RunningApp::on_window_destroyed(const std::string& label) {
  open_windows_.remove(label);
  emit_window_destroyed(events_, label);
  // What the window's pages held goes with it, unless another window of the label remains.
  if (!open_windows_.contains(label)) resources_.close_window(label);
  // Nothing in the program declines the exit request, so the loop ends with status 0.
  if (open_windows_.empty()) platform_.event_loop().request_exit(0);
}

std::vector<std::string> RunningApp::document_scripts(const WindowDefinition& definition) const {
  return orvanta::document_scripts(definition, context_, plugins_, invoke_script_, global_scripts_,
                                   platform_.page_addressing());
}

}  // namespace orvanta
