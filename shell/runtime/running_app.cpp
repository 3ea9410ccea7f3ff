#include "runtime/running_app.h"

#include <algorithm>

#include "context/browser_arguments.h"
#include "bridge/bridge_names.h"
#include "bridge/local_content/local_content_scheme.h"
#include "bridge/transports/message_channel.h"
#include "bridge/transports/request_channel.h"
#include "platform/os_name.h"
#include "context/window_url.h"
#include "runtime/builtin_groups.h"
#include "runtime/close_requests.h"
#include "support/fatal_stop.h"
#include "runtime/window_events.h"

namespace orvanta {
namespace {

// Every web view serves the embedded files at the program's base address; the handler is bound to
// the web view's origin, computed once from the address it starts on.
platform::RequestRoute local_content_route(const AppContext& context, const Url& start_url,
                                           bool use_https_scheme) {
  auto handler = std::make_shared<LocalContentHandler>(
      make_local_content_handler(context, window_origin(start_url, use_https_scheme)));
  return {local_content_host(),
          [handler](WebRequest request, WebResponder respond) {
            request.url = local_content_request_url(request.url);
            (*handler)(request, respond);
          },
          true};
}

}  // namespace

void RunningApp::dispatch(CommandRequest&& request) const { dispatcher_->dispatch(std::move(request)); }

// The request channel of one web view: POSTs to ipc.localhost become commands for the dispatcher.
// Both forms are taken whatever the web view's scheme setting: the bridge uses one, and the other
// must not reach the network either.
platform::RequestRoute RunningApp::request_channel_route(const std::string& label) const {
  return {std::string(bridge_names::kRequestChannelHost),
          [this, source = RequestChannelSource{label, label, true, channel_queue_, invoke_key_}](
              WebRequest request, WebResponder respond) {
            serve_request_channel(
                std::move(request), source, std::move(respond),
                [this](CommandRequest&& command) { dispatch(std::move(command)); });
          }};
}

RunningApp::RunningApp(AppLauncher launcher, AppContext context, platform::Platform& platform,
                       std::vector<std::string> arguments)
    : context_(std::move(context)),
      platform_(platform),
      invoke_key_(launcher.invoke_key()),
      invoke_script_(invoke_key_),
      permission_state_(context_.permissions),
      origin_rules_(make_origin_rules(context_.config.build.frontend_dist)),
      access_policy_(permission_state_, origin_rules_),
      command_handler_(launcher.command_handler()),
      channel_queue_(std::make_shared<ChannelDataQueue>(launcher.secure_random())),
      setup_(launcher.setup()),
      arguments_(std::move(arguments)) {}

Result<std::unique_ptr<RunningApp>> RunningApp::build(AppLauncher launcher, AppContext context,
                                                      platform::Platform& platform,
                                                      std::vector<std::string> arguments) {
  std::vector<ShellPlugin> launcher_plugins = launcher.plugins().plugins();
  std::unique_ptr<RunningApp> app(
      new RunningApp(std::move(launcher), std::move(context), platform, std::move(arguments)));
  std::vector<ShellPlugin> groups = builtin_groups(app->context_);
  groups.push_back(channel_group(app->channel_queue_));
  // The window shell's groups are initialised first, the launcher's plugins after them.
  for (const auto* plugins : {&groups, &launcher_plugins}) {
    for (const ShellPlugin& plugin : *plugins) {
      if (auto ready = app->initialise(plugin); !ready) return make_error(ready.error());
    }
  }
  // The registry lists the launcher's plugins first. Built-in names are never reserved, so adding
  // cannot fail; a launcher plugin that took a group's name gives way to the group.
  for (auto* plugins : {&launcher_plugins, &groups}) {
    for (ShellPlugin& plugin : *plugins) (void)app->plugins_.add(std::move(plugin));
  }
  RunningApp* self = app.get();
  app->dispatcher_ = std::make_unique<Dispatcher>(
      app->invoke_key_, app->access_policy_,
      [self](std::string_view name) -> const CommandHandler* {
        const ShellPlugin* plugin = self->plugins_.find(std::string(name));
        return plugin ? &plugin->handler : nullptr;
      },
      app->command_handler_);
  return app;
}

Result<void> RunningApp::initialise(const ShellPlugin& plugin) {
  const auto found = context_.config.plugins.find(plugin.name);
  const nlohmann::json settings = found == context_.config.plugins.end() ? nlohmann::json() : found->second;
  if (plugin.setup) {
    if (auto ready = plugin.setup(*this, settings); !ready) {
      return make_error("plugin " + plugin.name + " failed to initialise: " + ready.error());
    }
  }
  return {};
}

int RunningApp::run() {
  loop_thread_ = std::this_thread::get_id();
  platform_.on_window_destroyed([this](const std::string& label) { on_window_destroyed(label); });
  platform_.on_window_event([this](const platform::WindowEvent& event) { emit_window_event(events_, event); });
  platform_.on_close_requested([this](const std::string& label) { return request_window_close(events_, label); });
  const int status = loop().run([this] { on_ready(); });
  platform_.shutdown();
  return status;
}

void RunningApp::on_ready() {
  for (const auto& definition : context_.config.app.windows) {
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
  if (definition.parent && !has_window(*definition.parent)) {
    fatal_stop("Failed to setup app: window not found");
  }
  auto request = window_request(definition);
  if (!request) fatal_stop("Failed to setup app: " + request.error());
  platform_.create_window(std::move(request).value(), [this, index, label = definition.label](Result<void> made) {
    if (!made) fatal_stop("Failed to setup app: " + made.error());
    open_windows_.push_back(label);
    emit_window_created(events_, label);
    create_windows_from(index + 1);
  });
}

bool RunningApp::has_window(const std::string& label) const {
  return std::find(open_windows_.begin(), open_windows_.end(), label) != open_windows_.end();
}

void RunningApp::on_window_destroyed(const std::string& label) {
  if (auto it = std::find(open_windows_.begin(), open_windows_.end(), label); it != open_windows_.end()) {
    open_windows_.erase(it);
  }
  emit_window_destroyed(events_, label);
  // What the window's pages held goes with it, unless another window of the label remains.
  if (!has_window(label)) resources_.close_window(label);
  // Nothing in the program declines the exit request, so the loop ends with status 0.
  if (open_windows_.empty()) loop().request_exit(0);
}

Result<platform::WindowRequest> RunningApp::window_request(const WindowDefinition& definition) const {
  const bool https = definition.use_https_scheme;
  auto start = resolve_window_url(definition.url, parse_url(local_base_address(https)).value());
  if (!start) return make_error(start.error());
  platform::WindowRequest request;
  request.definition = definition;
  request.start_url = start->href();
  request.webview.routes.push_back(local_content_route(context_, *start, https));
  request.webview.routes.push_back(request_channel_route(definition.label));
  request.webview.on_message = [this](platform::WebMessage message) {
    receive_message(message.text, SendingDocument{std::move(message.document), channel_queue_},
                    [this](CommandRequest&& command) { dispatch(std::move(command)); });
  };
  request.browser_arguments = browser_arguments(definition);
  request.data_folder = webview_data_folder(platform_.folders(), context_.config.identifier);
  request.app_identifier = context_.config.identifier;
  request.icon = context_.default_window_icon;
  request.webview.document_scripts = document_scripts(definition);
  return request;
}

std::vector<std::string> RunningApp::document_scripts(const WindowDefinition& definition) const {
  PageScriptInputs scripts;
  scripts.window_label = definition.label;
  scripts.webview_label = definition.label;
  scripts.os_name = platform::kOsName;
  scripts.use_https_scheme = definition.use_https_scheme;
  scripts.freeze_prototype = context_.config.app.security.freeze_prototype;
  scripts.with_global_api = context_.config.app.with_global_api;
  for (const auto& plugin : plugins_.plugins()) {
    for (const auto& script : plugin.page_scripts) scripts.plugin_scripts.push_back({plugin.name, script});
  }
  scripts.global_api_scripts = context_.global_scripts;
  return assemble_page_scripts(invoke_script_, scripts);
}

}  // namespace orvanta
