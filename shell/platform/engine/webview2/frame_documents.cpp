/*
 * Tracks the child frames of a web view through the runtime's events and keeps one map entry per
 * frame with its current document. watch subscribes to the page's new frames, and add subscribes
 * to the events of each frame and puts it in the map. A starting navigation closes the frame's
 * document and notes the next URL; loading content then opens a document for that URL. Handlers
 * and posted scripts hold a weak pointer and a frame id, so one that comes late finds nothing and
 * does no harm. Generation numbers tie a script to the document it was meant for.
 */
#include "platform/engine/webview2/frame_documents.h"

#include "platform/engine/webview2/com_object.h"
#include "platform/engine/webview2/message_sender.h"
#include "platform/engine/webview2/script_execution.h"
#include "platform/engine/webview2/web_resource_conversion.h"
#include "support/url.h"

namespace orvanta::windows_backend {

// Copies the labels, then overwrites the fields that differ per document. The origin has to be
// read before `url` is moved into the facts, because the string is unspecified after the move.
DocumentFacts document_facts(const DocumentFacts& labels, std::string url, bool top_level, bool served_by_program) {
  DocumentFacts facts = labels;
  facts.served_by_program = served_by_program;
  auto parsed = parse_url(url);
  facts.origin = parsed ? parsed->origin() : "null";
  facts.url = std::move(url);
  facts.top_level = top_level;
  return facts;
}

std::shared_ptr<FrameDocuments> FrameDocuments::watch(ICoreWebView2& webview, EventLoop& loop, DocumentFacts labels,
                                                      std::function<void(platform::WebMessage)> on_message,
                                                      ServedByProgram served_by_program) {
  // The constructor is private, so std::make_shared cannot reach it. The shared_ptr must exist
  // before the handler is made, which takes its weak pointer from it.
  std::shared_ptr<FrameDocuments> frames(
      new FrameDocuments(loop, std::move(labels), std::move(on_message), std::move(served_by_program)));
  // Without ICoreWebView2_4 the caller still gets a usable object: it stays empty, by_origin finds
  // nothing, and close skips the unsubscription because webview_ is null.
  if (FAILED(webview.QueryInterface(IID_PPV_ARGS(&frames->webview_)))) return frames;
  // The handler holds only a weak pointer. A strong one would make a cycle (this object, web view,
  // handler, this object) and the destructor would never run.
  frames->webview_->add_FrameCreated(
      callback<ICoreWebView2FrameCreatedEventHandler>(
          [weak = std::weak_ptr(frames)](ICoreWebView2*, ICoreWebView2FrameCreatedEventArgs* args) {
            ComPtr<ICoreWebView2Frame> frame;
            if (auto self = weak.lock(); self && args && SUCCEEDED(args->get_Frame(&frame)) && frame) {
              self->add(frame.Get());
            }
            return S_OK;
          })
          .Get(),
      &frames->created_);
  return frames;
}

FrameDocuments::FrameDocuments(EventLoop& loop, DocumentFacts labels,
                               std::function<void(platform::WebMessage)> on_message,
                               ServedByProgram served_by_program)
    : loop_(loop),
      labels_(std::move(labels)),
      on_message_(std::move(on_message)),
      served_by_program_(std::move(served_by_program)) {}

FrameDocuments::~FrameDocuments() { close(); }

// Subscribes to the frame's events while `entry` is still local, so that the tokens are written
// into it, and then moves it into the map. A frame without ICoreWebView2Frame2 is not tracked at
// all.
void FrameDocuments::add(ICoreWebView2Frame* created) {
  Frame entry;
  if (FAILED(created->QueryInterface(IID_PPV_ARGS(&entry.frame)))) return;
  // Ids are not reused, so a late event for a removed frame cannot reach a newer one.
  const std::uint64_t id = next_id_++;
  const auto weak = weak_from_this();
  ICoreWebView2Frame2& frame = *entry.frame.Get();
  frame.add_NavigationStarting(
      callback<ICoreWebView2FrameNavigationStartingEventHandler>(
          [weak, id](ICoreWebView2Frame*, ICoreWebView2NavigationStartingEventArgs* args) {
            LPWSTR uri = nullptr;
            auto self = weak.lock();
            // Checked before get_Uri, so that no string is fetched that nobody would take over.
            if (!self) return S_OK;
            std::string url = args && SUCCEEDED(args->get_Uri(&uri)) ? take_runtime_text(uri) : std::string();
            self->end_document(id, std::move(url));
            return S_OK;
          })
          .Get(),
      &entry.navigation);
  frame.add_ContentLoading(callback<ICoreWebView2FrameContentLoadingEventHandler>(
                               [weak, id](ICoreWebView2Frame*, ICoreWebView2ContentLoadingEventArgs*) {
                                 if (auto self = weak.lock()) self->open_document(id);
                                 return S_OK;
                               })
                               .Get(),
                           &entry.content);
  frame.add_WebMessageReceived(
      callback<ICoreWebView2FrameWebMessageReceivedEventHandler>(
          [weak, id](ICoreWebView2Frame*, ICoreWebView2WebMessageReceivedEventArgs* args) {
            auto self = weak.lock();
            LPWSTR raw = nullptr;
            // A message that is not a string fails here and is dropped.
            if (!self || !args || FAILED(args->TryGetWebMessageAsString(&raw))) return S_OK;
            std::string text = take_runtime_text(raw);
            LPWSTR source = nullptr;
            if (FAILED(args->get_Source(&source))) return S_OK;
            const auto found = self->frames_.find(id);
            // The frame may be gone, or the message may come from a source that sent_by does not
            // match to the current document; either way it is dropped. `self` keeps this object
            // alive during the callback, and `found` is not used after it, so the callback may
            // remove the frame or close everything.
            if (found != self->frames_.end() && sent_by(found->second.document, take_runtime_text(source)) &&
                self->on_message_) {
              self->on_message_(platform::WebMessage{std::move(text), found->second.document});
            }
            return S_OK;
          })
          .Get(),
      &entry.message);
  created->add_Destroyed(callback<ICoreWebView2FrameDestroyedEventHandler>([weak, id](ICoreWebView2Frame*, IUnknown*) {
                           if (auto self = weak.lock()) self->remove(id);
                           return S_OK;
                         }).Get(),
                         &entry.destroyed);
  // Frames inside this one are told of by this frame alone.
  if (SUCCEEDED(created->QueryInterface(IID_PPV_ARGS(&entry.with_children)))) {
    entry.with_children->add_FrameCreated(
        callback<ICoreWebView2FrameChildFrameCreatedEventHandler>(
            [weak](ICoreWebView2Frame*, ICoreWebView2FrameCreatedEventArgs* args) {
              ComPtr<ICoreWebView2Frame> child;
              if (auto self = weak.lock(); self && args && SUCCEEDED(args->get_Frame(&child)) && child) {
                self->add(child.Get());
              }
              return S_OK;
            })
            .Get(),
        &entry.children);
  }
  frames_.emplace(id, std::move(entry));
}

// The new generation makes scripts already posted for the old document fail in execute, although
// the frame itself lives on. The URL is kept for open_document, whose event does not read one.
void FrameDocuments::end_document(std::uint64_t id, std::string next_url) {
  const auto found = frames_.find(id);
  if (found == frames_.end()) return;
  Frame& frame = found->second;
  frame.document.close();
  frame.generation = ++next_generation_;
  frame.next_url = std::move(next_url);
}

void FrameDocuments::open_document(std::uint64_t id) {
  const auto found = frames_.find(id);
  if (found == frames_.end()) return;
  Frame& frame = found->second;
  // Covers content that loads while the previous document is still open.
  frame.document.close();
  const bool served = served_by_program_ && served_by_program_(frame.next_url);
  DocumentFacts facts = document_facts(labels_, frame.next_url, false, served);
  // For the first frame, a navigation takes generation 1 and the loaded content 2. A script posted
  // now carries 2; if the next navigation starts first, the frame is at 3 and the script is
  // refused.
  frame.generation = ++next_generation_;
  // The evaluator may outlive this object, which it holds weakly, but it refers to the loop
  // directly: the loop must outlive every evaluator. Whether the document is still current is
  // decided when the posted task runs, not when the script is handed in.
  CheckedEvaluator evaluate = [weak = weak_from_this(), &loop = loop_, id, generation = frame.generation](
                                  std::string script, EvaluationDone done) {
    loop.post([weak, id, generation, script = std::move(script), done = std::move(done)]() mutable {
      if (auto self = weak.lock()) return self->execute(id, generation, std::move(script), std::move(done));
      if (done) done(make_error("the document is gone"));
    });
  };
  frame.document = Document::open(std::move(facts), std::move(evaluate));
}

// The generation is compared right before the script is passed on. Without this, a script for an
// ended document would run in its successor, or be reported as done without having run.
void FrameDocuments::execute(std::uint64_t id, std::uint64_t generation, std::string script, EvaluationDone done) {
  const auto found = frames_.find(id);
  if (found == frames_.end() || found->second.generation != generation) {
    if (done) done(make_error("the document is gone"));
    return;
  }
  execute_script(*found->second.frame.Get(), script, std::move(done));
}

Document FrameDocuments::by_origin(const std::string& origin) const {
  Document match;
  for (const auto& [id, frame] : frames_) {
    if (!frame.document.alive() || frame.document.facts().origin != origin) continue;
    // A second match makes the answer ambiguous, so none is given. Documents whose URL has no
    // origin share "null", so two such frames cannot be found this way.
    if (match.valid()) return {};
    match = frame.document;
  }
  return match;
}

// The handlers come off first, because the frame pointer and the tokens live in the entry that is
// erased last. An unknown id does nothing.
void FrameDocuments::remove(std::uint64_t id) {
  const auto found = frames_.find(id);
  if (found == frames_.end()) return;
  Frame& frame = found->second;
  frame.frame->remove_NavigationStarting(frame.navigation);
  frame.frame->remove_ContentLoading(frame.content);
  frame.frame->remove_WebMessageReceived(frame.message);
  frame.frame->remove_Destroyed(frame.destroyed);
  if (frame.with_children) frame.with_children->remove_FrameCreated(frame.children);
  // Closed and not merely dropped, since copies were handed out by by_origin and with messages.
  frame.document.close();
  frames_.erase(found);
}

// Starts from the first entry each time, since remove erases it. A second call, such as the
// destructor's after an explicit close, finds no frames and a null webview_ and does nothing.
void FrameDocuments::close() {
  while (!frames_.empty()) remove(frames_.begin()->first);
  if (webview_) webview_->remove_FrameCreated(created_);
  webview_.Reset();
}

}  // namespace orvanta::windows_backend
