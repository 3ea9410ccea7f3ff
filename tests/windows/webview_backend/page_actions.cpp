/*
 * Plays the page for the web-view tests: commands become POST requests on the request channel, go
 * through the WebView2 double, and come back as recorded answers that are cut down to strings for
 * comparison. A page body runs on the second thread that run_program starts, and only after the
 * first navigation, when the invoke key is read from the document scripts. The checks for a clean
 * run come after that thread has been joined.
 */
#include "page_actions.h"

#include <gtest/gtest.h>

#include "bridge/bridge_names.h"
#include "bridge/local_hosts.h"

namespace orvanta::windows_test {

using namespace std::chrono_literals;

WindowDefinition local_window(const std::string& label) {
  WindowDefinition definition;
  definition.label = label;
  definition.url = "index.html";
  definition.width = 640;
  definition.height = 480;
  return definition;
}

std::string text_of(const std::vector<std::uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

// Names are compared exactly, case included, and the first match wins. The pointer reaches into
// response.headers, so the answer must outlive it.
const std::string* header(const RecordedResponse& response, std::string_view name) {
  for (const auto& [key, value] : response.headers) {
    if (key == name) return &value;
  }
  return nullptr;
}

std::string outcome_of(const RecordedResponse& response) {
  if (!response.answered) return "unanswered";
  const std::string* outcome = header(response, bridge_names::kOutcomeHeader);
  return outcome ? *outcome : "";
}

std::string request_channel_url(const std::string& command) {
  std::string path = command;
  // "plugin:app|version" becomes "plugin%3Aapp%7Cversion". The search resumes at the inserted '%',
  // and neither escape contains ':' or '|', so nothing is encoded twice.
  for (std::size_t at = 0; (at = path.find_first_of(":|", at)) != std::string::npos;) {
    path.replace(at, 1, path[at] == ':' ? "%3A" : "%7C");
  }
  return "http://" + std::string(local_hosts::kRequestChannel) + "/" + path;
}

PageRequest invoke_request(const std::string& key, const std::string& command, const nlohmann::json& arguments,
                           const std::optional<std::string>& origin, const std::string& content_type) {
  const std::string body = arguments.dump();
  PageRequest request;
  request.method = "POST";
  request.url = request_channel_url(command);
  request.headers = {{"Content-Type", content_type},
                     {bridge_names::kCallbackHeader, "1"},
                     {bridge_names::kErrorHeader, "2"},
                     {bridge_names::kInvokeKeyHeader, key}};
  if (origin) request.headers.emplace_back("Origin", *origin);
  request.body.assign(body.begin(), body.end());
  return request;
}

RecordedResponse invoke(const WebViewDriver& view, const std::string& key, const std::string& command,
                        const nlohmann::json& arguments, std::chrono::milliseconds timeout) {
  return view.request(invoke_request(key, command, arguments), timeout);
}

nlohmann::json listen_arguments(const std::string& event, int handler, const std::string& target_kind) {
  return {{"event", event}, {"target", {{"kind", target_kind}, {"label", "main"}}}, {"handler", handler}};
}

ProgramOutcome run_page(const TestProgram& program, const Page& page) {
  return run_program(program, [&] {
    // A failed assertion returns from this lambda only; run_program then closes the windows, so
    // the program still ends.
    ASSERT_TRUE(program.webview2->wait_for_navigation(60s));
    const WebViewDriver view = program.webview2->webview();
    page(view, invoke_key_in(view.document_scripts()));
  });
}

ProgramOutcome expect_clean_run(const TestProgram& program, const Page& page) {
  const ProgramOutcome outcome = run_page(program, page);
  EXPECT_EQ(outcome.status, 0) << outcome.error_output;
  EXPECT_EQ(program.webview2->misuses(), std::vector<std::string>{});
  return outcome;
}

TestProgram local_program() {
  TestProgram program;
  program.windows = {local_window()};
  return program;
}

bool eventually(const std::function<bool()>& holds, std::chrono::milliseconds timeout) {
  // Only the sleeps are counted, not the time holds() takes: 10 s gives 200 looks, and the last
  // one after the loop catches a change during the final sleep.
  for (auto waited = 0ms; waited < timeout; waited += 50ms) {
    if (holds()) return true;
    Sleep(50);
  }
  return holds();
}

bool emitted(const WebViewDriver& view, const std::string& event, const std::string& payload) {
  // The script text is searched literally, so payload must match the program's JSON in key order
  // and spacing.
  return view.wait_for_script([&](const std::string& script) {
    return script.find("event: 'orvanta://" + event + "', payload: " + payload) != std::string::npos;
  }, 10s);
}

std::string grow_window(HWND window) {
  RECT outer{};
  GetWindowRect(window, &outer);
  // SetWindowPos takes the outer size, hence GetWindowRect above; SWP_NOMOVE makes the two zeros
  // ignored.
  SetWindowPos(window, nullptr, 0, 0, outer.right - outer.left + 100, outer.bottom - outer.top + 50,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  RECT client{};
  GetClientRect(window, &client);
  // A client rectangle starts at 0,0, so right and bottom are its size: 740 by 530 gives
  // {"height":530,"width":740}.
  return "{\"height\":" + std::to_string(client.bottom) + ",\"width\":" + std::to_string(client.right) + "}";
}

}  // namespace orvanta::windows_test
