#pragma once
// Windows and web views on Linux: Debian's Chromium, started as our child and driven over the
// DevTools pipe. Each window is an application-style browser window (no tabs, no address bar).

#include <asio/io_context.hpp>
#include <asio/posix/stream_descriptor.hpp>
#include <asio/steady_timer.hpp>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/linux/browser_process.h"
#include "platform/linux/devtools_connection.h"
#include "platform/platform.h"

namespace orvanta::linux_backend {

class ChromiumEngine {
 public:
  ChromiumEngine(asio::io_context& io, platform::PlatformOptions options);
  ~ChromiumEngine();

  void create_window(platform::WindowRequest request, std::function<void(Result<void>)> done);
  void on_window_destroyed(std::function<void(const std::string&)> handler) {
    on_destroyed_ = std::move(handler);
  }
  void shutdown();

 private:
  struct Window {
    std::string label;
    std::string target_id;
    std::string session_id;
    unsigned loads = 0;
  };
  // One DevTools session of a web view: its page, or a child frame of another site, which the
  // browser runs apart from its parent. Every one of them gets the web view's whole setup.
  struct Session {
    std::string label;
    std::shared_ptr<const platform::WebViewSetup> setup;
    std::map<int, std::string> context_frames;  // execution context id -> frame id
    std::map<std::string, std::string> frame_urls;
  };
  struct PendingWindow {
    platform::WindowRequest request;
    std::function<void(Result<void>)> done;
    std::string marker;
    Window window;
    int window_id = 0;
  };

  Result<void> start_browser(const platform::WindowRequest& request, const std::string& first_page);
  void open_another_window(const std::string& page_url, const platform::WindowRequest& request);
  void read_browser_errors();
  // Each handler may take values out of the event it is given.
  void handle_event(nlohmann::json& event);
  void handle_browser_gone();
  Window* window_for_session(const std::string& session_id);
  void handle_paused_request(const std::string& session_id, nlohmann::json& params);
  void handle_session_event(const std::string& method, const std::string& session_id,
                            nlohmann::json& params);
  void handle_binding_call(const std::string& session_id, nlohmann::json& params);
  ScriptEvaluator evaluator(const std::string& session_id, int context_id);
  // Installs the setup in a session; failures are noted in the text the caller holds. A session
  // whose document already runs also gets the scripts in that document at once.
  void prepare_session(const std::string& session_id, const std::shared_ptr<std::string>& failure,
                       bool already_running = false);
  void capture_screenshot(Window& window);

  // The preparation of a new window's web view, step by step.
  void attach(const std::string& target_id);
  void prepare_webview();
  void await_launch_page(int attempt);
  void size_window();
  void measure_window(int width, int height, int attempt);
  void correct_frame(int inner_width, int inner_height, int avail_width, int avail_height);
  void apply_window_state();
  void navigate();
  void retry_after(std::chrono::milliseconds delay, std::function<void()> step);
  void finish_pending(Result<void> outcome);
  void fail_pending(const std::string& step, const std::string& error);

  asio::io_context& io_;
  platform::PlatformOptions options_;
  std::unique_ptr<BrowserProcess> browser_;
  std::unique_ptr<DevToolsConnection> devtools_;
  std::unique_ptr<asio::posix::stream_descriptor> browser_errors_;
  std::string error_tail_;
  char error_chunk_[4096];
  std::optional<std::filesystem::path> user_data_dir_;
  std::unique_ptr<PendingWindow> pending_;
  std::unique_ptr<asio::steady_timer> pending_timer_;
  std::map<std::string, Window> windows_;  // by target id
  std::map<std::string, Session> sessions_;  // by session id
  std::function<void(const std::string&)> on_destroyed_;
  unsigned windows_opened_ = 0;
  // The height and width that the window's own frame takes around the page, once measured.
  std::optional<std::pair<int, int>> frame_;
  bool shutting_down_ = false;
  std::shared_ptr<int> lifetime_ = std::make_shared<int>(0);
};

}  // namespace orvanta::linux_backend
