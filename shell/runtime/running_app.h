#pragma once
// The built application: it owns the context, the event loop (through the platform), the plugin
// registry and the shared state of the built-in groups until the process ends.

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "bridge/dispatch/dispatcher.h"
#include "bridge/events/event_registry.h"
#include "bridge/page_scripts/page_scripts.h"
#include "bridge/permissions/origin_classification.h"
#include "bridge/permissions/permission_access_policy.h"
#include "bridge/permissions/permission_state.h"
#include "bridge/transports/channel_data_queue.h"
#include "context/app_context.h"
#include "platform/platform.h"
#include "resources/resource_table.h"
#include "runtime/app_launcher.h"
#include "runtime/open_windows.h"
#include "runtime/worker_pool.h"

namespace orvanta {

class RunningApp {
 public:
  // Builds the built-in groups and the channel group over the application's services, then sets up
  // the launcher's plugins with theirs; a failing setup step fails the build. The registry lists
  // the launcher's plugins first, so their page scripts come first in every page.
  static Result<std::unique_ptr<RunningApp>> build(AppLauncher launcher, AppContext context,
                                                   platform::Platform& platform,
                                                   std::vector<std::string> arguments);

  // Runs the event loop on the calling thread; on its first event creates the configured windows.
  // Returns the loop's exit status.
  int run();

  const AppContext& context() const { return context_; }
  const PluginRegistry& plugins() const { return plugins_; }
  const std::vector<std::string>& arguments() const { return arguments_; }
  const std::shared_ptr<ChannelDataQueue>& channel_queue() const { return channel_queue_; }
  // Where the dispatcher runs the commands whose rows name the loop's next turn or the pool.
  const CommandThreads& command_threads() const { return command_threads_; }
  // Placed in pages while the global-API setting is on: the global API object, then the link
  // opener's member of it.
  const std::vector<std::string>& global_scripts() const { return global_scripts_; }
  // The pages' event listeners.
  EventRegistry& events() { return events_; }
  // What pages hold by id, per window.
  ResourceTable& resources() { return resources_; }
  // The scripts that every document of the window's web view runs before its own, in order.
  std::vector<std::string> document_scripts(const WindowDefinition& definition) const;

 private:
  RunningApp(AppLauncher launcher, AppContext context, platform::Platform& platform,
             std::vector<std::string> arguments);

  Result<void> initialise(ShellPlugin& plugin);
  void on_ready();
  void create_windows_from(std::size_t index);
  void on_window_destroyed(const std::string& label);

  AppContext context_;
  // Set in debug builds: the platform behind its loop-thread check.
  std::unique_ptr<platform::Platform> checked_platform_;
  platform::Platform& platform_;
  std::string invoke_key_;
  // The invoke script holds the key and is built once per process.
  InvokeScript invoke_script_;
  PermissionState permission_state_;
  OriginRules origin_rules_;
  PermissionAccessPolicy access_policy_;
  std::unique_ptr<Dispatcher> dispatcher_;
  CommandHandler command_handler_;
  std::shared_ptr<ChannelDataQueue> channel_queue_;
  std::function<Result<void>()> setup_;
  PluginRegistry plugins_;
  std::vector<std::string> arguments_;
  std::vector<std::string> global_scripts_;
  // Before the pool: its tasks use these until the pool has joined them.
  EventRegistry events_;
  OpenWindows open_windows_;
  ResourceTable resources_;
  WorkerPool workers_;
  CommandThreads command_threads_;
  std::thread::id loop_thread_;
  std::vector<const WindowDefinition*> pending_windows_;
};

}  // namespace orvanta
