#pragma once
// The documents of one web view's frames, as the web process extension names them: each opens as a
// Document whose scripts run in exactly it, and closes when the extension says it is gone.

#include <webkit2/webkit2.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "bridge/requests/document.h"
#include "bridge/requests/message_answer.h"
#include "platform/engine/webkitgtk/glib_event_loop.h"

namespace orvanta::webkit_backend {

class FrameDocuments {
 public:
  FrameDocuments(GlibEventLoop& loop, WebKitWebView* view, std::string label);
  ~FrameDocuments();
  FrameDocuments(const FrameDocuments&) = delete;
  FrameDocuments& operator=(const FrameDocuments&) = delete;

  // A message of the extension; false when it is none of the documents' messages. A text a
  // document posted goes to on_text with that document and the reply that answers it there.
  bool take(WebKitUserMessage* message,
            const std::function<void(std::string, Document, MessageReply)>& on_text);

  // The document whose token a request carried, when the request's Origin is that document's; no
  // document otherwise.
  Document for_token(const std::string& token, const std::string& origin) const;
  // Every document is gone (the web view is, or its web process ended).
  void close_all();

 private:
  using Key = std::pair<std::uint64_t, std::uint64_t>;  // frame id, serial in the frame
  void open(Key key, bool top_level, std::string url, std::string origin);
  MessageReply reply_to(WebKitUserMessage* message, const Document& document);

  GlibEventLoop& loop_;
  WebKitWebView* view_;
  std::string label_;
  std::map<Key, Document> documents_;
  std::map<std::string, Key> tokens_;
  // Expires with this object: evaluations posted to the loop check it first.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace orvanta::webkit_backend
