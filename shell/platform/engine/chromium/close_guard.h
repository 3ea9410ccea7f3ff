#pragma once
// Holding a window's close on Linux. Before a page's window closes, the browser asks the page
// (its beforeunload), but it puts that question to the shell only for a page the user has used.
// For a window whose close requests the shell watches, the window's own world asks to be asked
// and the shell gives the page a user's activation. When the question comes, a navigation of the
// page goes on as it would have, and anything else is the shell's close request, which keeps the
// window open or lets it go. Windows nobody watches close as the browser closes them.

#include <functional>
#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/engine/chromium/devtools_connection.h"

namespace orvanta::linux_backend {

class CloseGuard {
 public:
  explicit CloseGuard(DevToolsConnection& devtools) : devtools_(devtools) {}

  // The shell's word for the window of this page session; a watched page is prepared at once.
  void watch(const std::string& session_id, bool watch);

  // Follows a page session's events. On the browser's question for a watched page that is not
  // navigating, close_requested answers whether the window stays open.
  void handle_event(const std::string& method, const std::string& session_id, const std::string& frame_id,
                    const nlohmann::json& params, const std::function<bool()>& close_requested);

  void forget(const std::string& session_id) { pages_.erase(session_id); }

 private:
  struct Page {
    std::string world_context;  // the unique id of the window's own world in its top document
    int world_context_id = 0;
    bool watched = false;
    bool navigating = false;
  };

  void prepare(const std::string& session_id, const Page& page);

  DevToolsConnection& devtools_;
  std::map<std::string, Page> pages_;  // by page session
};

}  // namespace orvanta::linux_backend
