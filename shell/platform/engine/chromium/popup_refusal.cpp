#include "platform/engine/chromium/popup_refusal.h"

namespace orvanta::linux_backend {

const std::string& window_open_refusal_script() {
  static const std::string script = R"((() => {
  const define = (target, name, value) =>
    Object.defineProperty(target, name, { value, writable: true, enumerable: true, configurable: true });
  define(window, "open", function open() { return null; });
  const openDocument = Document.prototype.open;
  define(Document.prototype, "open", function open(...args) {
    return args.length > 2 ? null : openDocument.apply(this, args);
  });
})();)";
  return script;
}

void PopupRefusal::start() {
  devtools_.send("Target.setAutoAttach", {{"autoAttach", true}, {"waitForDebuggerOnStart", true}, {"flatten", true}});
}

void PopupRefusal::take_attached(const nlohmann::json& params, bool shells_own) {
  const std::string session_id = params.value("sessionId", "");
  const auto& info = params.value("targetInfo", nlohmann::json::object());
  const bool opened_by_a_page = !info.value("openerId", "").empty() || !info.value("openerFrameId", "").empty();
  const bool page = info.value("type", "") == "page";
  if (!page || (shells_own && !opened_by_a_page)) {
    devtools_.send("Runtime.runIfWaitingForDebugger", nlohmann::json::object(), session_id);
    // A window's builder attaches to its page and may be handed this very session, so only the
    // browser's other targets (workers, its own pages) are let go.
    if (!page) devtools_.send("Target.detachFromTarget", {{"sessionId", session_id}});
    return;
  }
  refuse(session_id, info.value("targetId", ""));
}

// A paused page holds up its opener too: closed while paused, it leaves the opener's page frozen
// for good, so it runs first, with no way to the network. Requests are failed where they start,
// not paused: a paused request would go on to the network as the session closes.
void PopupRefusal::refuse(const std::string& session_id, const std::string& target_id) {
  refused_.insert(session_id);
  struct Cut {
    int answers = 3;
    bool failed = false;
  };
  const auto cut = std::make_shared<Cut>();
  const auto then = [this, alive = std::weak_ptr<int>(lifetime_), cut, session_id,
                     target_id](const DevToolsReply& reply) {
    if (alive.expired()) return;
    if (!reply.ok) cut->failed = true;
    if (--cut->answers > 0) return;
    // Never run a page whose requests might go out; its opener then waits, which is the lesser harm.
    if (!cut->failed) devtools_.send("Runtime.runIfWaitingForDebugger", nlohmann::json::object(), session_id);
    devtools_.send("Target.closeTarget", {{"targetId", target_id}});
  };
  devtools_.send("Network.enable", nlohmann::json::object(), session_id, then);
  devtools_.send("Network.emulateNetworkConditions",
                 {{"offline", true}, {"latency", 0}, {"downloadThroughput", -1}, {"uploadThroughput", -1}},
                 session_id, then);
  devtools_.send("Network.setBlockedURLs", {{"urls", {"*"}}}, session_id, then);
}

}  // namespace orvanta::linux_backend
