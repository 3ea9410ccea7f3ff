#pragma once
// Builds one application window with its web view, step by step: it finds the window's target by
// the marker in its first page's address, attaches, prepares the web view, gives the page the
// definition's size, places the window, applies its state and lets the page come: the listener
// that holds the browser's first request redirects it, or the launch page is replaced. Each
// window has its own builder, so windows made at the same time do not disturb each other.

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include <asio/io_context.hpp>
#include <asio/steady_timer.hpp>
#include <nlohmann/json.hpp>

#include "platform/engine/chromium/devtools_connection.h"
#include "platform/engine/chromium/engine_hooks.h"
#include "platform/engine/chromium/launch_listener.h"
#include "platform/engine/chromium/target_registry.h"
#include "platform/platform.h"
#include "support/result.h"

namespace orvanta::linux_backend {

class WindowBuilder : public std::enable_shared_from_this<WindowBuilder> {
 public:
  struct Built {
    std::string label;
    std::string target_id;
    std::string session_id;
    int window_id = 0;  // the browser's id of the window
  };
  using Done = std::function<void(Result<Built>)>;
  // Where the window starts: the address it opens on, the marker that address carries, and the
  // listener that holds it when there is one (otherwise it is a launch page).
  struct FirstPage {
    std::string address;
    std::string marker;
    std::shared_ptr<LaunchListener> listener;
  };

  struct Parts {
    asio::io_context& io;
    DevToolsConnection& devtools;
    TargetRegistry& targets;
    EngineHooks* hooks = nullptr;
  };

  WindowBuilder(Parts parts, std::shared_ptr<const platform::WindowRequest> request, FirstPage first_page,
                Done done);

  // The window must be ready within a time limit from here on.
  void start();
  const FirstPage& first_page() const { return first_page_; }
  // Whether a new page target is this window's, still waiting to be found.
  bool claims(const nlohmann::json& target_info) const;
  void attach(const std::string& target_id);
  // The target closed before the window was ready, or the browser is gone.
  void fail(const std::string& step, const std::string& error);
  bool owns_target(const std::string& target_id) const { return target_id == target_id_; }

 private:
  void prepare_webview();
  void size_window();
  void place_window();
  void center_window(int attempt);
  void center_in(int avail_width, int avail_height);
  void move_window(int left, int top);
  void apply_window_state();
  void open_page_when_ready();
  void open_page();
  void await_launch_page(int attempt);
  void navigate();
  void retry_after(std::chrono::milliseconds delay, std::function<void()> step);
  Built built() const;
  void finish(Result<Built> outcome);
  // A reply handler that runs step only while this builder is still at work.
  std::function<void(const DevToolsReply&)> then(std::function<void(const DevToolsReply&)> step);

  Parts parts_;
  std::shared_ptr<const platform::WindowRequest> request_;
  FirstPage first_page_;
  Done done_;
  asio::steady_timer timeout_;
  std::string target_id_;
  std::string session_id_;
  int window_id_ = 0;
  bool webview_prepared_ = false;
  bool window_placed_ = false;
};

}  // namespace orvanta::linux_backend
