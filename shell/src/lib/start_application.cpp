#include "lib/start_application.h"

#include <cstdio>
#include <optional>

#include "context/app_context.h"
#include "context/webview_runtime_folder.h"
#include "lib/build_variant.h"
#include "lib/command_handler.h"
#include "opener/opener_plugin.h"
#include "platform/os_services.h"
#include "runtime/app_launcher.h"
#include "support/fatal_stop.h"
#include "runtime/running_app.h"
#include "support/fatal_error.h"

namespace orvanta {
namespace {

constexpr std::size_t kContextStackBytes = 8 * 1024 * 1024;
constexpr const char* kContextThreadName = "orvanta-context";

// Runs on the context thread. An unrecoverable error is reported there, by that thread, and
// leaves the result empty.
void build_context_into(std::optional<AppContext>& context) {
  // Everything is caught, so the caller learns of a failure only through the empty context.
  // FatalError must come first: it is also a std::exception, and that handler would report its own
  // place instead of where the error was raised.
  try {
    context = build_app_context(make_shell_config());
  } catch (const FatalError& error) {
    write_fatal_report(error.what(), error.where());
  } catch (const std::exception& error) {
    write_fatal_report(error.what(), SourceLocation::current());
  } catch (...) {
    write_fatal_report("unknown error", SourceLocation::current());
  }
}

}  // namespace

int start_application() {
  platform::prepare_process();
  auto launcher = AppLauncher::create(platform::fill_secure_random);
  if (!launcher) fatal_stop(launcher.error());

  // The link opener hands its targets to the system through the platform.
  SystemHandOff system{platform::open_with_default, platform::open_with_program,
                       platform::reveal_items};
  if (auto registered = launcher->register_plugin(opener_plugin(std::move(system))); !registered) {
    fatal_stop("valid plugin: " + registered.error());
  }

  launcher->set_command_handler(variant_command_handler());

  std::optional<AppContext> context;
  auto thread = platform::run_on_thread(kContextThreadName, kContextStackBytes,
                                        [&context] { build_context_into(context); });
  if (!thread) fatal_stop("unable to create thread with 8MiB stack: " + thread.error());
  // The thread ran but left no context; the cause has already been reported by build_context_into.
  if (!context) {
    std::fputs("error: the application context failed during its creation\n", stderr);
    exit_now(kFatalExitStatus);
  }

  // A fixed web view runtime shipped beside the program is named before any web view exists.
  if (auto folder = fixed_runtime_folder(context->config.bundle.webview_install_mode,
                                         platform::executable_folder())) {
    platform::set_environment_variable(kWebViewRuntimeFolderVariable, folder->string());
  }

  auto platform = platform::make_platform(variant_platform_options());
  // Launcher and context are moved from here, so anything needed from the context, such as the
  // install mode above, must be read earlier.
  auto app = RunningApp::build(std::move(launcher).value(), std::move(*context), *platform,
                               platform::command_line_arguments());
  if (!app) fatal_stop("error while running the application: " + app.error());
  const int status = app.value()->run();
  // The application was built on *platform, so it is torn down while that object still exists.
  app.value().reset();
  return status;
}

}  // namespace orvanta
