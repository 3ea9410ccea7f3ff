#pragma once
// The child frames of a web view, each with its current document. Runtimes with frame events
// (ICoreWebView2_4 and later) tell of each frame a page makes, and those with ICoreWebView2Frame7
// of each frame inside a frame, through its parent: a message from a frame comes from that frame's
// document, and scripts for that document run in the frame, only while it is current. A frame's
// document ends when its next navigation starts: until the next ContentLoading the runtime runs
// no script in the frame, though it reports each as done. Without frame events the shell knows
// the main frame alone.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/platform.h"
#include "platform/engine/webview2/webview2_api.h"
#include "support/event_loop.h"

namespace orvanta::windows_backend {

// The facts of a document at the URL in a web view whose labels are given: its origin read from
// the URL ("null" when it has none), and whether the program's local content route served it.
DocumentFacts document_facts(const DocumentFacts& labels, std::string url, bool top_level, bool served_by_program);

// Whether a frame's document at the URL was served by the program's local content route.
using ServedByProgram = std::function<bool(const std::string& url)>;

class FrameDocuments : public std::enable_shared_from_this<FrameDocuments> {
 public:
  // labels: the window's and web view's labels that every frame's document carries.
  static std::shared_ptr<FrameDocuments> watch(ICoreWebView2& webview, EventLoop& loop, DocumentFacts labels,
                                               std::function<void(platform::WebMessage)> on_message,
                                               ServedByProgram served_by_program);
  ~FrameDocuments();

  // The live document of the one frame with this origin; none when no frame or several have it.
  Document by_origin(const std::string& origin) const;
  // Every frame's document is gone and no event reaches the shell any more.
  void close();

 private:
  struct Frame {
    ComPtr<ICoreWebView2Frame2> frame;
    ComPtr<ICoreWebView2Frame7> with_children;  // none on runtimes without nested frame events
    std::string next_url;  // where the frame is navigating, for the document that comes next
    Document document;
    std::uint64_t generation = 0;
    EventRegistrationToken navigation{}, content{}, message{}, destroyed{}, children{};
  };

  FrameDocuments(EventLoop& loop, DocumentFacts labels, std::function<void(platform::WebMessage)> on_message,
                 ServedByProgram served_by_program);
  void add(ICoreWebView2Frame* frame);
  void open_document(std::uint64_t id);
  void end_document(std::uint64_t id, std::string next_url);
  void remove(std::uint64_t id);
  void execute(std::uint64_t id, std::uint64_t generation, std::string script, EvaluationDone done);

  EventLoop& loop_;
  DocumentFacts labels_;
  std::function<void(platform::WebMessage)> on_message_;
  ServedByProgram served_by_program_;
  ComPtr<ICoreWebView2_4> webview_;
  EventRegistrationToken created_{};
  std::map<std::uint64_t, Frame> frames_;
  std::uint64_t next_id_ = 0;
  std::uint64_t next_generation_ = 0;
};

}  // namespace orvanta::windows_backend
