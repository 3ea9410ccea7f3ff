#pragma once
// The program's real start-up path in the test's own process, with only the configuration replaced
// and the WebView2 double in place of the runtime. The program runs on the calling (main) thread;
// the page, played by the test, runs on a thread of its own and drives the double.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "context/window_definition.h"
#include "webview2_double/fake_webview2.h"

namespace orvanta::windows_test {

struct TestProgram {
  std::string remote_origin = "http://127.0.0.1:9";
  // None: the shipped window list.
  std::vector<WindowDefinition> windows;
  std::shared_ptr<windows_backend::webview2_double::FakeWebView2> webview2 =
      std::make_shared<windows_backend::webview2_double::FakeWebView2>();
  // Off: the program writes to the test's own standard error (a death test reads it there).
  bool capture_error_output = true;
};

struct ProgramOutcome {
  int status = -1;
  std::string error_output;  // what the program wrote to standard error
};

// Runs the program until its last window closes, with page() on a second thread. Should page()
// return while windows are still open (a failed assertion), they are asked to close.
ProgramOutcome run_program(const TestProgram& program, const std::function<void()>& page);

// The invoke key, as the page gets it: from the shell's first document script.
std::string invoke_key_in(const std::vector<std::string>& document_scripts);

}  // namespace orvanta::windows_test
