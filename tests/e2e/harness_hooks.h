#pragma once
// What the end-to-end test program adds to the engine: scripts of its own in every document after
// the shell's, a PNG of each window's page after each load, and typed input that pages ask for
// through a binding (so tests can show what the browser itself does with keys, such as a form
// sent by Enter, and what a window the user maximised reports).

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace orvanta::e2e {

inline constexpr const char* kHarnessInputBinding = "__orvantaHarnessInput";

struct HarnessHookSettings {
  std::vector<std::string> test_scripts;
  std::optional<std::filesystem::path> screenshot_folder;
  bool test_input = false;
  // Certificates that no authority signed are accepted (the tests' own https servers).
  bool accept_tls_errors = false;
};

// The hooks of the engine the test program is built with (harness_hooks_<engine>.cpp).
std::shared_ptr<platform::PlatformHooks> make_harness_hooks(HarnessHookSettings settings);

}  // namespace orvanta::e2e
