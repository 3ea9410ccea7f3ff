#pragma once
// Installs a web view's setup in one DevTools session: its page, or a child frame of another
// site. Every frame gets the same: the message binding, the scripts in order, the paused routes,
// the user agent and the script setting, and auto-attach for its own child frames. The page also
// gets the script that reports the window's own events.

#include <memory>
#include <string>

#include "platform/linux/devtools_connection.h"
#include "platform/linux/engine_hooks.h"
#include "platform/platform.h"

namespace orvanta::linux_backend {

struct SessionSetup {
  std::shared_ptr<const platform::WindowRequest> window;
  bool is_page = true;
  // A document that already runs (a frame that arrived unpaused) also gets the scripts at once.
  bool already_running = false;
  EngineHooks* hooks = nullptr;
};

// Failures are noted in *failure, the first one naming its step; commands on one session run in
// order, so a caller need only wait for its own last command to know.
void prepare_session(DevToolsConnection& devtools, const std::string& session_id,
                     const SessionSetup& setup, const std::shared_ptr<std::string>& failure);

}  // namespace orvanta::linux_backend
