#pragma once
// Builds one application window with its web view, step by step: it finds the window's target by
// the marker in its launch page, attaches, prepares the web view, sizes the window so the page gets
// the definition's size, applies its state and starts the first navigation. Each window has its
// own builder, so windows made at the same time do not disturb each other.

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include <asio/io_context.hpp>
#include <asio/steady_timer.hpp>
#include <nlohmann/json.hpp>

#include "platform/linux/devtools_connection.h"
#include "platform/linux/engine_hooks.h"
#include "platform/linux/target_registry.h"
#include "platform/platform.h"
#include "support/result.h"

namespace orvanta::linux_backend {

// The width and height that a window's own frame takes around its page, once measured; shared by
// the builders of one browser.
using WindowFrame = std::optional<std::pair<int, int>>;

class WindowBuilder : public std::enable_shared_from_this<WindowBuilder> {
 public:
  struct Built {
    std::string label;
    std::string target_id;
    std::string session_id;
    int window_id = 0;  // the browser's id of the window
  };
  using Done = std::function<void(Result<Built>)>;
  // The window's outer size and its page's size, in CSS pixels.
  struct Sizes {
    int outer_width = 0;
    int outer_height = 0;
    int inner_width = 0;
    int inner_height = 0;
  };

  struct Parts {
    asio::io_context& io;
    DevToolsConnection& devtools;
    TargetRegistry& targets;
    WindowFrame& frame;
    EngineHooks* hooks = nullptr;
  };

  // The window's first page: a data URL carrying its title and its marker.
  WindowBuilder(Parts parts, std::shared_ptr<const platform::WindowRequest> request,
                unsigned window_number, Done done);

  // The window must be ready within a time limit from here on.
  void start();
  const std::string& launch_page() const { return launch_page_; }
  // Whether a new page target is this window's, still waiting to be found.
  bool claims(const nlohmann::json& target_info) const;
  void attach(const std::string& target_id);
  // The target closed before the window was ready, or the browser is gone.
  void fail(const std::string& step, const std::string& error);
  bool owns_target(const std::string& target_id) const { return target_id == target_id_; }

 private:
  void prepare_webview();
  void await_launch_page(int attempt);
  void size_window();
  void measure_window(int width, int height, int attempt);
  void correct_frame(int inner_width, int inner_height, int avail_width, int avail_height);
  void apply_window_state();
  void navigate();
  void retry_after(std::chrono::milliseconds delay, std::function<void()> step);
  void finish(Result<Built> outcome);
  // A reply handler that runs step only while this builder is still at work.
  std::function<void(const DevToolsReply&)> then(std::function<void(const DevToolsReply&)> step);

  Parts parts_;
  std::shared_ptr<const platform::WindowRequest> request_;
  std::string launch_page_;
  std::string marker_;
  Done done_;
  asio::steady_timer timeout_;
  std::string target_id_;
  std::string session_id_;
  int window_id_ = 0;
  Sizes before_;  // measured on the launch page, before the first resize
};

}  // namespace orvanta::linux_backend
