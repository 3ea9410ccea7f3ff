#pragma once
// Questions about one application window, answered by the engine: its bounds and state from the
// browser, the client area, scale factor, title, focus, theme and screen from what its page sees.
// The browser works in device-independent pixels; answers are turned into physical ones here.

#include <functional>
#include <optional>
#include <string>

#include "platform/engine/chromium/devtools_connection.h"
#include "platform/engine/chromium/window_signals.h"
#include "platform/platform.h"

namespace orvanta::linux_backend {

struct EngineWindow {
  int window_id = 0;       // the browser's id of the window
  std::string session_id;  // the session of the web view's page
  std::string title;       // the definition's, which the window shows until the page names itself
  // As the page's world of window signals last reported it; unknown until its document has started.
  std::optional<ClientArea> client_area;
};

void query_engine_window(DevToolsConnection& devtools, const EngineWindow& window,
                         platform::WindowQuery query,
                         std::function<void(Result<platform::WindowReport>)> done);

void set_engine_window_maximized(DevToolsConnection& devtools, int window_id, bool maximized,
                                 std::function<void(Result<void>)> done);

}  // namespace orvanta::linux_backend
