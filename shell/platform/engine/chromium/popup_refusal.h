#pragma once
// Windows that pages open (window.open, a link with a target, a popup's own popups) are refused:
// only the shell makes windows, and a window it did not make would run without the page scripts,
// the request routes and the binding. The browser hands every new target over paused, before it
// has asked for anything; a refused page is cut off from the network and closed.

#include <memory>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/engine/chromium/devtools_connection.h"

namespace orvanta::linux_backend {

// For every document, before its own scripts: window.open (and document.open with a window's three
// arguments, which is window.open) answers null, as where the engine refuses a popup itself. A page
// holding no window cannot write into a popup in the moment before the browser hands it over.
const std::string& window_open_refusal_script();

class PopupRefusal {
 public:
  explicit PopupRefusal(DevToolsConnection& devtools) : devtools_(devtools) {}

  // From now on every new target of the browser arrives paused in a browser-level attach.
  void start();
  // A browser-level Target.attachedToTarget. The shell's own windows (made by the shell, so never
  // with an opener) and the browser's other targets go on at once; every other page is refused.
  void take_attached(const nlohmann::json& params, bool shells_own);
  // Whether the session is a refused page's; its events are nobody's business.
  bool is_refused(const std::string& session_id) const { return refused_.contains(session_id); }
  void forget(const std::string& session_id) { refused_.erase(session_id); }

 private:
  void refuse(const std::string& session_id, const std::string& target_id);

  DevToolsConnection& devtools_;
  std::set<std::string> refused_;  // session ids of pages being closed
  std::shared_ptr<int> lifetime_ = std::make_shared<int>(0);
};

}  // namespace orvanta::linux_backend
