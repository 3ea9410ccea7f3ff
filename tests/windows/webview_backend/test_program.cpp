/*
 * Runs the application's start-up on the calling thread while the test's page runs on another. The
 * configuration and platform options are taken from current_program, which run_program sets before
 * start-up and clears after joining the page thread, so a process can hold one run at a time.
 */
#include "test_program.h"

#include <io.h>

#include <atomic>
#include <cstdio>
#include <fstream>
#include <regex>
#include <sstream>
#include <thread>

#include "context/shell_config.h"
#include "lib/build_variant.h"
#include "lib/command_handler.h"
#include "lib/start_application.h"

namespace orvanta {
namespace {

const windows_test::TestProgram* current_program = nullptr;

}  // namespace

ShellConfig make_shell_config() {
  ShellConfig config = shipped_shell_config(current_program->remote_origin);
  if (!current_program->windows.empty()) config.app.windows = current_program->windows;
  return config;
}

platform::PlatformOptions variant_platform_options() {
  auto hooks = std::make_shared<windows_backend::WindowsHooks>();
  // The double is shared, not copied, so the test inspects the same object the program drives.
  hooks->webview2 = current_program->webview2;
  platform::PlatformOptions options;
  options.hooks = std::move(hooks);
  return options;
}

CommandHandler variant_command_handler() { return handle_command; }

namespace windows_test {
namespace {

// Asks every window the double saw to close, as the user would.
void close_every_window(const windows_backend::webview2_double::FakeWebView2& webview2) {
  for (std::size_t i = 0; i < webview2.webview_count(); ++i) {
    // Posting does not wait for the program's thread, and windows already destroyed are skipped.
    if (const HWND window = webview2.webview(i).parent_window(); IsWindow(window)) {
      PostMessageW(window, WM_CLOSE, 0, 0);
    }
  }
}

}  // namespace

ProgramOutcome run_program(const TestProgram& program, const std::function<void()>& page) {
  current_program = &program;
  const std::string error_file = "program-stderr-" + std::to_string(GetCurrentProcessId()) + ".txt";
  std::fflush(stderr);
  // Keeps the original stderr for restoring later; -1 means no redirection, and error_output stays
  // empty.
  const int saved_stderr = program.capture_error_output ? _dup(_fileno(stderr)) : -1;
  if (saved_stderr >= 0) std::freopen(error_file.c_str(), "w", stderr);

  std::atomic<bool> ended = false;
  std::thread page_thread([&] {
    page();
    // A page that stopped early leaves its windows; they go so that the program ends.
    for (int attempt = 0; attempt < 600 && !ended; ++attempt) {
      // At most 600 rounds of 100 ms, about a minute; each reads the web view count afresh.
      close_every_window(*program.webview2);
      Sleep(100);
    }
  });
  ProgramOutcome outcome;
  outcome.status = start_application();
  // Set before the join, or the closing loop would run through all its rounds.
  ended = true;
  page_thread.join();

  // Buffered text must reach the file before the descriptor is switched back.
  std::fflush(stderr);
  current_program = nullptr;
  if (saved_stderr < 0) return outcome;
  _dup2(saved_stderr, _fileno(stderr));
  _close(saved_stderr);
  std::ifstream written(error_file, std::ios::binary);
  std::ostringstream text;
  text << written.rdbuf();
  outcome.error_output = text.str();
  // Windows would refuse to delete the file while this stream has it open.
  written.close();
  std::remove(error_file.c_str());
  current_program = nullptr;
  return outcome;
}

std::string invoke_key_in(const std::vector<std::string>& document_scripts) {
  static const std::regex key_constant(R"re(const invoke_key = "([^"]+)";)re");
  for (const auto& script : document_scripts) {
    std::smatch found;
    // The first script that matches wins, and the group leaves out the quotes; no match gives an
    // empty key.
    if (std::regex_search(script, found, key_constant)) return found[1];
  }
  return {};
}

}  // namespace windows_test
}  // namespace orvanta
