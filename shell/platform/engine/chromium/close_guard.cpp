/*
 * Keeps one record per page session, fed from two sides: watch() stores whether closes are held,
 * and handle_event() tracks the live script world and whether a navigation is under way. The two
 * meet at the beforeunload dialog, which is answered from the record's flags. The hold is sent
 * only from watch(), into the world last reported, so the context event has to arrive first for it
 * to reach the page.
 */
#include "platform/engine/chromium/close_guard.h"

#include "platform/engine/chromium/window_signals.h"

namespace orvanta::linux_backend {
namespace {

bool names_frame(const nlohmann::json& params, const std::string& frame_id) {
  return params.value("frameId", "") == frame_id;
}

// Navigations within the document never ask before they go.
bool leaves_document(const nlohmann::json& params) {
  const std::string type = params.value("navigationType", "");
  // The missing first letter lets one search match both "sameDocument" and "historySameDocument".
  // An event without the field counts as leaving.
  return type.find("ameDocument") == std::string::npos;
}

}  // namespace

void CloseGuard::watch(const std::string& session_id, bool watch) {
  Page& page = pages_[session_id];
  const bool was_watched = page.watched;
  page.watched = watch;
  // A repeated watch is sent again, since the document may be new; a release is sent only if a
  // hold was set.
  if (watch || was_watched) prepare(session_id, page);
}

// The activation is given only with the hold, to the one document whose pages asked for it.
void CloseGuard::prepare(const std::string& session_id, const Page& page) {
  if (page.world_context.empty()) return;
  nlohmann::json params = {{"expression", std::string("globalThis.") + kHoldCloseFunction + "(" +
                                              (page.watched ? "true" : "false") + ")"},
                           {"uniqueContextId", page.world_context}};
  if (page.watched) params["userGesture"] = true;
  devtools_.send("Runtime.evaluate", std::move(params), session_id);
}

void CloseGuard::handle_event(const std::string& method, const std::string& session_id,
                              const std::string& frame_id, const nlohmann::json& params,
                              const std::function<bool()>& close_requested) {
  if (method == "Runtime.executionContextCreated") {
    const auto& context = params.value("context", nlohmann::json::object());
    const auto& aux = context.value("auxData", nlohmann::json::object());
    if (context.value("name", "") != kWindowSignalWorld || aux.value("frameId", "") != frame_id) return;
    // A new document starts unprepared: its pages must ask again.
    Page& page = pages_[session_id];
    page.world_context = context.value("uniqueId", "");
    page.world_context_id = context.value("id", 0);
    return;
  }
  // Looked up without inserting, so events of a session with no record leave none behind.
  const auto found = pages_.find(session_id);
  if (found == pages_.end()) return;
  Page& page = found->second;
  if (method == "Runtime.executionContextDestroyed") {
    // Ids are compared so that a late event for an older world, say 7 after 9 was created, leaves
    // the newer one in place.
    if (params.value("executionContextId", 0) == page.world_context_id) page.world_context.clear();
  } else if (method == "Runtime.executionContextsCleared") {
    page.world_context.clear();
  } else if (method == "Page.frameRequestedNavigation" || method == "Page.frameStartedNavigating") {
    if (names_frame(params, frame_id) && leaves_document(params)) page.navigating = true;
  } else if (method == "Page.frameNavigated") {
    if (params.value("frame", nlohmann::json::object()).value("id", "") == frame_id) page.navigating = false;
  } else if (method == "Page.frameStoppedLoading" || method == "Page.frameClearedScheduledNavigation" ||
             method == "Page.navigatedWithinDocument") {
    // A navigation that ends without a new document must also clear the flag, or the next close
    // would pass as a navigation.
    if (names_frame(params, frame_id)) page.navigating = false;
  } else if (method == "Page.javascriptDialogOpening") {
    if (!page.watched || params.value("type", "") != "beforeunload" || !names_frame(params, frame_id)) return;
    // While navigating, close_requested is not called at all: stays_open is false, so the dialog
    // is accepted and the page leaves.
    const bool stays_open = !page.navigating && close_requested();
    devtools_.send("Page.handleJavaScriptDialog", {{"accept", !stays_open}}, session_id);
  }
}

}  // namespace orvanta::linux_backend
