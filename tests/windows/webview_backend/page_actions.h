#pragma once
// What the Windows web-view tests do as the page, and what they read back from its answers: the
// program run with a page, commands sent over the request channel, the events the page hears.

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "test_program.h"

namespace orvanta::windows_test {

using PageRequest = windows_backend::webview2_double::PageRequest;
using RecordedResponse = windows_backend::webview2_double::RecordedResponse;
using WebViewDriver = windows_backend::webview2_double::WebViewDriver;

inline constexpr const char* kLocalOrigin = "http://orvanta.localhost";

// A window showing the program's local start page.
WindowDefinition local_window(const std::string& label = "main");

std::string text_of(const std::vector<std::uint8_t>& bytes);

// The named header of an answer, or null.
const std::string* header(const RecordedResponse& response, std::string_view name);
// The outcome header of a command's answer ("ok", "error"); "" without one, "unanswered" for none.
std::string outcome_of(const RecordedResponse& response);

// The request channel's URL for a command, its ':' and '|' percent-encoded as the bridge sends them.
std::string request_channel_url(const std::string& command);

// A command over the request channel, as the bridge's invoke sends it from a local page; another
// origin (none: no Origin header) or content type plays other senders.
PageRequest invoke_request(const std::string& key, const std::string& command, const nlohmann::json& arguments,
                           const std::optional<std::string>& origin = std::string(kLocalOrigin),
                           const std::string& content_type = "application/json");

RecordedResponse invoke(const WebViewDriver& view, const std::string& key, const std::string& command,
                        const nlohmann::json& arguments, std::chrono::milliseconds timeout = std::chrono::seconds(10));

// The arguments of a listen for event on the main window, by handler.
nlohmann::json listen_arguments(const std::string& event, int handler, const std::string& target_kind = "Window");

using Page = std::function<void(const WebViewDriver&, const std::string&)>;

// Runs the program with page(view, key) as the page, once the first web view has navigated; the
// key is the invoke key as the page finds it. Windows still open when page returns are closed.
ProgramOutcome run_page(const TestProgram& program, const Page& page);

// As run_page, and the user closes the window when the page is done with it; the program must
// end with 0, having used the runtime's interfaces only as they allow.
ProgramOutcome expect_clean_run(const TestProgram& program, const Page& page);

// A program of one local window.
TestProgram local_program();

// Waits for holds() to become true, looking every 50 ms.
bool eventually(const std::function<bool()>& holds, std::chrono::milliseconds timeout = std::chrono::seconds(10));

// Whether the page hears event (a name without the "orvanta://" prefix) with payload, in time.
bool emitted(const WebViewDriver& view, const std::string& event, const std::string& payload);

// The user makes the window larger; the client size the page should hear, as JSON.
std::string grow_window(HWND window);

}  // namespace orvanta::windows_test
