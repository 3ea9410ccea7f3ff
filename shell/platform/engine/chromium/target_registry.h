#pragma once
// The browser's targets as the shell knows them: the DevTools sessions of each web view (its page,
// and each child frame of another site, which the browser runs apart), their frames and the
// documents in them. The one place that answers "which document sent this" and that runs a script
// in exactly one document: by the context's unique id, which the engine never reuses, unlike the
// numeric id.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <asio/io_context.hpp>
#include <nlohmann/json.hpp>

#include "bridge/requests/document.h"
#include "platform/engine/chromium/devtools_connection.h"
#include "platform/platform.h"

namespace orvanta::linux_backend {

class TargetRegistry {
 public:
  struct Session {
    std::string target_id;
    // The web view's window request: its label, setup and settings. Child frames share it.
    std::shared_ptr<const platform::WindowRequest> window;
    bool is_page = true;  // the web view's own page, not a child frame
  };

  TargetRegistry(asio::io_context& io, DevToolsConnection& devtools);
  // Every document closes: nothing evaluates in a page once the registry is gone.
  ~TargetRegistry();
  TargetRegistry(const TargetRegistry&) = delete;
  TargetRegistry& operator=(const TargetRegistry&) = delete;

  void add_session(const std::string& session_id, Session session);
  const Session* session(const std::string& session_id) const;
  // Forgets the session; its documents close.
  void remove_session(const std::string& session_id);
  std::vector<std::string> session_ids() const;

  // Follows the execution contexts and frames of a known session. Only a frame's page context
  // holds the bridge; isolated worlds are left out.
  void handle_event(const std::string& method, const std::string& session_id,
                    const nlohmann::json& params);

  // The document whose page context has this id in the session; no document when unknown.
  Document document_for_context(const std::string& session_id, int context_id) const;
  // The document the frame shows now; no document when unknown.
  Document document_for_frame(const std::string& session_id, const std::string& frame_id) const;

  // A frame's navigation request, as the router decided it: whether the program's local content
  // route answered it, and the origin it was for. The frame's next page context is the program's
  // own only when the latest such request was served so and the context has that origin. Frame
  // ids are the browser's, unique across sessions: a child of another site is navigated in its
  // parent's session and runs in a session of its own.
  void note_navigation(const std::string& frame_id, bool served_by_program, std::string origin);

 private:
  struct Context {
    std::string frame_id;
    Document document;
  };
  struct SessionState {
    Session info;
    std::map<int, Context> contexts;                     // by the engine's numeric id
    std::map<std::string, int> frame_contexts;           // frame id -> its page context's id
    std::map<std::string, std::string> frame_urls;
  };

  struct Navigation {
    bool served_by_program = false;
    std::string origin;
  };

  void open_context(const std::string& session_id, SessionState& state, const nlohmann::json& context);
  bool served_by_program(const std::string& frame_id, const std::string& origin) const;
  void close_context(SessionState& state, int context_id);
  CheckedEvaluator evaluator(const std::string& session_id, std::string unique_context_id);

  asio::io_context& io_;
  DevToolsConnection& devtools_;
  std::map<std::string, SessionState> sessions_;
  std::map<std::string, Navigation> navigations_;  // by frame id
  std::shared_ptr<int> lifetime_ = std::make_shared<int>(0);
};

}  // namespace orvanta::linux_backend
