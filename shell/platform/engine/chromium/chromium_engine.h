#pragma once
// Windows and web views on Linux: Debian's Chromium, started as our child and driven over the
// DevTools pipe. Each window is an application-style browser window (no tabs, no address bar).
// The engine joins the parts: the browser's process, the connection, the target registry, the
// request router and a builder per window on its way.

#include <asio/io_context.hpp>
#include <asio/posix/stream_descriptor.hpp>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/engine/chromium/browser_process.h"
#include "platform/engine/chromium/close_guard.h"
#include "platform/engine/chromium/devtools_connection.h"
#include "platform/engine/chromium/engine_hooks.h"
#include "platform/engine/chromium/popup_refusal.h"
#include "platform/engine/chromium/request_router.h"
#include "platform/engine/chromium/target_registry.h"
#include "platform/engine/chromium/window_builder.h"
#include "platform/engine/chromium/window_signals.h"
#include "platform/engine/chromium/x11_window_icons.h"
#include "platform/platform.h"
#include "platform/window_observers.h"

namespace orvanta::linux_backend {

class ChromiumEngine : public platform::WindowObservers {
 public:
  ChromiumEngine(asio::io_context& io, platform::PlatformOptions options);
  ~ChromiumEngine();

  void create_window(platform::WindowRequest request, std::function<void(Result<void>)> done);
  void watch_close_requests(const std::string& label, bool watch);
  void query_window(const std::string& label, platform::WindowQuery query,
                    std::function<void(Result<platform::WindowReport>)> done);
  void set_maximized(const std::string& label, bool maximized, std::function<void(Result<void>)> done);
  void shutdown();

 private:
  WindowBuilder::FirstPage first_page_for(const platform::WindowRequest& request, unsigned number);
  Result<void> start_browser(const platform::WindowRequest& request, const std::string& first_page);
  void open_window(const std::shared_ptr<WindowBuilder>& builder, const platform::WindowRequest& request);
  void read_browser_errors();
  // Each handler may take values out of the event it is given.
  void handle_event(nlohmann::json& event);
  void handle_session_event(const std::string& method, const std::string& session_id,
                            nlohmann::json& params);
  void take_window_signal(const std::string& session_id, const nlohmann::json& params);
  // The session is over: its documents close and what its page reported is forgotten.
  void forget_session(const std::string& session_id);
  void attach_child_frame(const std::string& parent_session, nlohmann::json& params);
  void handle_browser_gone();
  // Whether the target is a window the shell made or is making.
  bool is_shells_own(const nlohmann::json& target_info) const;
  const WindowBuilder::Built* window_for_session(const std::string& session_id) const;
  // The first ready window with the label; none when there is none.
  const WindowBuilder::Built* window_for_label(const std::string& label) const;

  asio::io_context& io_;
  platform::PlatformOptions options_;
  EngineHooks* hooks_ = nullptr;
  std::optional<std::filesystem::path> profile_;
  // Declared in the order they must outlive each other: documents close before the connection goes.
  std::unique_ptr<BrowserProcess> browser_;
  std::unique_ptr<DevToolsConnection> devtools_;
  std::unique_ptr<TargetRegistry> targets_;
  std::unique_ptr<RequestRouter> router_;
  std::unique_ptr<CloseGuard> close_guard_;
  std::unique_ptr<PopupRefusal> popups_;
  std::unique_ptr<asio::posix::stream_descriptor> browser_errors_;
  std::unique_ptr<X11WindowIcons> icons_;  // none without an X display
  std::string error_tail_;
  char error_chunk_[4096];
  std::map<unsigned, std::shared_ptr<WindowBuilder>> builders_;  // by window number
  std::map<std::string, WindowBuilder::Built> windows_;          // by target id
  std::map<std::string, ClientArea> client_areas_;               // by the page's session id
  unsigned windows_opened_ = 0;
  bool shutting_down_ = false;
  std::shared_ptr<int> lifetime_ = std::make_shared<int>(0);
};

}  // namespace orvanta::linux_backend
