/*
 * Turns the browser's context and frame events into Documents, one for each default execution
 * context of a session added beforehand. Frame addresses from Page.frameNavigated and navigations
 * noted through note_navigation are stored first and read when a context opens, so a Document's
 * facts are fixed at that moment. Scripts travel the other way: a Document's evaluator hops to the
 * loop and sends them through devtools_ to that one context. Documents close when their context
 * ends, their session is removed or the registry is destroyed.
 */
#include "platform/engine/chromium/target_registry.h"

#include <asio/dispatch.hpp>

namespace orvanta::linux_backend {

TargetRegistry::TargetRegistry(asio::io_context& io, DevToolsConnection& devtools)
    : io_(io), devtools_(devtools) {}

TargetRegistry::~TargetRegistry() {
  for (auto& [id, state] : sessions_) {
    for (auto& [context_id, context] : state.contexts) context.document.close();
  }
}

void TargetRegistry::add_session(const std::string& session_id, Session session) {
  sessions_[session_id] = SessionState{std::move(session), {}, {}, {}};
}

// The pointer leads into the map's own entry. Adding or removing other sessions leaves it valid;
// removing this one ends it.
const TargetRegistry::Session* TargetRegistry::session(const std::string& session_id) const {
  const auto found = sessions_.find(session_id);
  return found == sessions_.end() ? nullptr : &found->second.info;
}

void TargetRegistry::remove_session(const std::string& session_id) {
  const auto found = sessions_.find(session_id);
  if (found == sessions_.end()) return;
  // The state leaves the map before its documents close, so anything a close sets off finds the
  // session already unknown and cannot disturb this loop.
  auto state = std::move(found->second);
  sessions_.erase(found);
  for (auto& [context_id, context] : state.contexts) context.document.close();
}

// Returns copies of the ids, so a caller may remove sessions while walking the list.
std::vector<std::string> TargetRegistry::session_ids() const {
  std::vector<std::string> ids;
  for (const auto& [id, state] : sessions_) ids.push_back(id);
  return ids;
}

void TargetRegistry::handle_event(const std::string& method, const std::string& session_id,
                                  const nlohmann::json& params) {
  const auto found = sessions_.find(session_id);
  if (found == sessions_.end()) return;
  SessionState& state = found->second;
  if (method == "Runtime.executionContextCreated") {
    open_context(session_id, state, params.value("context", nlohmann::json::object()));
  } else if (method == "Runtime.executionContextDestroyed") {
    close_context(state, params.value("executionContextId", 0));
  } else if (method == "Runtime.executionContextsCleared") {
    // This event names no context, so all of the session's go. frame_urls stays, because it
    // follows frames rather than contexts and open_context reads it for the contexts that come
    // next.
    for (auto& [context_id, context] : state.contexts) context.document.close();
    state.contexts.clear();
    state.frame_contexts.clear();
  } else if (method == "Page.frameNavigated") {
    const auto& frame = params.value("frame", nlohmann::json::object());
    // The protocol reports the address without its fragment, which comes separately with its "#":
    // "/page" and "#top" are stored as "/page#top".
    state.frame_urls[frame.value("id", "")] = frame.value("url", "") + frame.value("urlFragment", "");
  } else if (method == "Page.frameDetached") {
    state.frame_urls.erase(params.value("frameId", ""));
    // A frame that moves to a session of its own is detached here with the reason "swap" and
    // carries on there; its navigation stays known.
    if (params.value("reason", "") != "swap") navigations_.erase(params.value("frameId", ""));
  }
}

void TargetRegistry::open_context(const std::string& session_id, SessionState& state,
                                  const nlohmann::json& context) {
  const auto& aux = context.value("auxData", nlohmann::json::object());
  if (!aux.value("isDefault", false)) return;
  const int id = context.value("id", 0);
  const std::string frame_id = aux.value("frameId", "");
  const std::string unique_id = context.value("uniqueId", "");
  if (unique_id.empty()) return;  // without it, no script could be sure to reach this document
  DocumentFacts facts;
  facts.origin = context.value("origin", "");
  // An opaque origin reaches us as "null" or as nothing at all; both are "null" to the shell.
  if (facts.origin.empty() || facts.origin == "://") facts.origin = "null";
  if (const auto url = state.frame_urls.find(frame_id); url != state.frame_urls.end()) facts.url = url->second;
  // A page target's id is also the id of its main frame. A child frame inside the page's session
  // fails the id comparison, and one with a session of its own fails is_page.
  facts.top_level = state.info.is_page && frame_id == state.info.target_id;
  facts.window_label = state.info.window->definition.label;
  facts.webview_label = state.info.window->definition.label;
  // Looked up after the origin was normalised above, so an opaque origin is compared as "null".
  facts.served_by_program = served_by_program(frame_id, facts.origin);
  // The numeric id may have been used before, so an older document in this slot is closed before
  // it is overwritten. This has to come before the frame's entry is written below, since closing
  // may erase that entry.
  close_context(state, id);
  state.contexts[id] = Context{frame_id, Document::open(std::move(facts), evaluator(session_id, unique_id))};
  state.frame_contexts[frame_id] = id;
}

void TargetRegistry::close_context(SessionState& state, int context_id) {
  const auto found = state.contexts.find(context_id);
  if (found == state.contexts.end()) return;
  found->second.document.close();
  // The frame's entry goes only if it still names this context. If context 5 opens in a frame
  // before context 3 is reported destroyed, the entry already says 5 and must survive the closing
  // of 3.
  if (const auto frame = state.frame_contexts.find(found->second.frame_id);
      frame != state.frame_contexts.end() && frame->second == context_id) {
    state.frame_contexts.erase(frame);
  }
  state.contexts.erase(found);
}

// A later navigation of the frame overwrites the earlier one. The record lives outside the
// sessions, so removing a session leaves it in place; a detach for a reason other than "swap"
// erases it.
void TargetRegistry::note_navigation(const std::string& frame_id, bool served_by_program, std::string origin) {
  navigations_[frame_id] = Navigation{served_by_program, std::move(origin)};
}

// A frame without a noted navigation counts as not served by the program.
bool TargetRegistry::served_by_program(const std::string& frame_id, const std::string& origin) const {
  const auto found = navigations_.find(frame_id);
  return found != navigations_.end() && found->second.served_by_program && found->second.origin == origin;
}

Document TargetRegistry::document_for_context(const std::string& session_id, int context_id) const {
  const auto found = sessions_.find(session_id);
  if (found == sessions_.end()) return {};
  const auto context = found->second.contexts.find(context_id);
  return context == found->second.contexts.end() ? Document() : context->second.document;
}

Document TargetRegistry::document_for_frame(const std::string& session_id,
                                            const std::string& frame_id) const {
  const auto found = sessions_.find(session_id);
  if (found == sessions_.end()) return {};
  const auto frame = found->second.frame_contexts.find(frame_id);
  if (frame == found->second.frame_contexts.end()) return {};
  return document_for_context(session_id, frame->second);
}

// An answer made on the loop's thread goes out at once; one from another thread waits for the
// loop. The document closes before the registry goes, so this never runs on a registry that is
// gone; the token covers scripts already handed to the loop.
CheckedEvaluator TargetRegistry::evaluator(const std::string& session_id, std::string unique_context_id) {
  return [this, io = &io_, alive = std::weak_ptr<int>(lifetime_), session_id,
          unique_context_id = std::move(unique_context_id)](std::string script, EvaluationDone done) {
    asio::dispatch(*io, [this, alive, session_id, unique_context_id, script = std::move(script),
                         done = std::move(done)]() mutable {
      // Checked on the loop before any member is touched, because the captured this may no longer
      // exist by then. The caller still gets an answer, as an error.
      if (alive.expired()) {
        if (done) done(make_error("the document is gone"));
        return;
      }
      DevToolsConnection::ReplyHandler on_reply;
      // Without done the handler stays empty, and neither a failure nor a thrown error is passed
      // on.
      if (done) {
        on_reply = [done = std::move(done)](const DevToolsReply& reply) {
          if (!reply.ok) return done(make_error(reply.error));
          // A script that throws still yields a successful reply, with the error inside it. The
          // message is the exception's description, else the general text, else the fixed words.
          if (const auto thrown = reply.result.find("exceptionDetails"); thrown != reply.result.end()) {
            const auto& exception = thrown->value("exception", nlohmann::json::object());
            return done(make_error(exception.value("description", thrown->value("text", "the script threw"))));
          }
          done({});
        };
      }
      devtools_.send("Runtime.evaluate",
                     {{"expression", std::move(script)}, {"uniqueContextId", unique_context_id}},
                     session_id, std::move(on_reply));
    });
  };
}

}  // namespace orvanta::linux_backend
