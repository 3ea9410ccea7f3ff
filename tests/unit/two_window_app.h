#pragma once
// The shipped configuration with a second window, "second", beside "main", built on a test's
// platform: the groups' tests ask both windows and tell them apart.

#include <memory>

#include "context/app_context.h"
#include "context/shell_config.h"
#include "invoke_test_support.h"
#include "platform/platform.h"
#include "runtime/running_app.h"

namespace orvanta::testing {

inline Result<std::unique_ptr<RunningApp>> build_two_window_app(platform::Platform& platform) {
  ShellConfig config = shipped_shell_config("https://app.orvanta.io");
  WindowDefinition second = config.app.windows.front();
  second.label = "second";
  config.app.windows.push_back(second);
  return RunningApp::build(AppLauncher::with_invoke_key("key", sequence_random()),
                           build_app_context(std::move(config)), platform, {});
}

}  // namespace orvanta::testing
