#pragma once
// Installs a web view's setup in one DevTools session: its page, or a child frame of another
// site. Every frame gets the same: the message binding, the scripts in order, the paused routes,
// the user agent and the script setting, and auto-attach for its own child frames. The page also
// gets the script that reports the window's own events.

#include <functional>
#include <memory>
#include <string>

#include "platform/engine/chromium/devtools_connection.h"
#include "platform/engine/chromium/engine_hooks.h"
#include "platform/platform.h"

namespace orvanta::linux_backend {

struct SessionSetup {
  std::shared_ptr<const platform::WindowRequest> window;
  bool is_page = true;
  // A document that already runs (a frame that arrived unpaused) also gets the scripts at once.
  bool already_running = false;
  EngineHooks* hooks = nullptr;
};

// Failures are noted in *failure, the first one naming its step. The browser answers a session's
// commands as each is done, not in the order they were sent, so prepared (when given) runs once
// every one of them is answered.
void prepare_session(DevToolsConnection& devtools, const std::string& session_id,
                     const SessionSetup& setup, const std::shared_ptr<std::string>& failure,
                     std::function<void()> prepared = {});

}  // namespace orvanta::linux_backend
