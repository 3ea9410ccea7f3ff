#include "platform/engine/webkitgtk/frame_documents.h"

#include "bridge/local_content/local_content_scheme.h"
#include "platform/engine/webkitgtk/extension/document_messages.h"
#include "platform/engine/webkitgtk/extension/message_parts.h"

namespace orvanta::webkit_backend {
namespace {

namespace messages = document_messages;

void evaluate(WebKitWebView* view, std::uint64_t frame, std::uint64_t serial, const std::string& script,
              EvaluationDone done) {
  auto* held = new EvaluationDone(std::move(done));
  webkit_web_view_send_message_to_page(
      view,
      webkit_user_message_new(messages::kEvaluate, g_variant_new("(tts)", static_cast<guint64>(frame),
                                                                 static_cast<guint64>(serial), script.c_str())),
      nullptr,
      [](GObject* source, GAsyncResult* result, gpointer data) {
        std::unique_ptr<EvaluationDone> finish(static_cast<EvaluationDone*>(data));
        GError* error = nullptr;
        WebKitUserMessage* answer =
            webkit_web_view_send_message_to_page_finish(WEBKIT_WEB_VIEW(source), result, &error);
        Result<void> outcome = make_error("the document is gone");
        if (answer) {
          GVariant* parameters = webkit_user_message_get_parameters(answer);
          if (parameters && g_variant_is_of_type(parameters, G_VARIANT_TYPE("(bs)"))) {
            gboolean ran = FALSE;
            const char* failure = nullptr;
            g_variant_get(parameters, "(b&s)", &ran, &failure);
            outcome = ran ? Result<void>{} : make_error(failure);
          }
          g_object_unref(answer);
        }
        g_clear_error(&error);
        if (*finish) (*finish)(std::move(outcome));
      },
      held);
}

}  // namespace

FrameDocuments::FrameDocuments(GlibEventLoop& loop, WebKitWebView* view, std::string label)
    : loop_(loop), view_(view), label_(std::move(label)) {}

FrameDocuments::~FrameDocuments() { close_all(); }

void FrameDocuments::open(Key key, bool top_level, std::string url, std::string origin) {
  DocumentFacts facts;
  facts.url = std::move(url);
  facts.origin = std::move(origin);
  facts.top_level = top_level;
  facts.window_label = label_;
  facts.webview_label = label_;
  // The program's own scheme is registered in its web contexts only: nothing else serves it.
  facts.served_by_program = facts.origin == std::string(kLocalScheme) + "://localhost";
  std::weak_ptr<bool> alive = alive_;
  WebKitWebView* view = view_;
  documents_[key] = Document::open(std::move(facts), [this, alive, view, key](std::string script,
                                                                             EvaluationDone done) {
    loop_.post([alive, view, key, script = std::move(script), done = std::move(done)]() mutable {
      if (alive.expired()) {
        if (done) done(make_error("the document is gone"));
        return;
      }
      evaluate(view, key.first, key.second, script, std::move(done));
    });
  });
}

MessageReply FrameDocuments::reply_to(WebKitUserMessage* message, const Document& document) {
  // The message is WebKit's and is let go on the loop's thread, whichever thread drops the last
  // reference; one let go unanswered tells the extension that no reply comes.
  std::shared_ptr<WebKitUserMessage> held(WEBKIT_USER_MESSAGE(g_object_ref(message)), [](WebKitUserMessage* gone) {
    g_main_context_invoke(
        nullptr,
        [](gpointer data) {
          g_object_unref(data);
          return G_SOURCE_REMOVE;
        },
        gone);
  });
  std::weak_ptr<bool> alive = alive_;
  GlibEventLoop* loop = &loop_;
  return [loop, alive, document, held = std::move(held)](MessageAnswer answer) {
    auto send = [alive, document, held, answer = std::move(answer)] {
      // A document that is gone takes its answers with it.
      if (alive.expired() || !document.alive()) return;
      webkit_user_message_send_reply(
          held.get(), webkit_user_message_new(messages::kAnswer,
                                              message_parts::answer(answer.kind == MessageAnswer::Kind::Script,
                                                                    static_cast<std::uint32_t>(answer.callback),
                                                                    answer.text)));
    };
    // An answer made on the loop's thread, with nothing posted before it still to run (a channel
    // message, an event), goes at once, a loop turn sooner.
    if (loop->nothing_waiting_here()) {
      send();
    } else {
      loop->post(std::move(send));
    }
  };
}

bool FrameDocuments::take(WebKitUserMessage* message,
                          const std::function<void(std::string, Document, MessageReply)>& on_text) {
  const char* name = webkit_user_message_get_name(message);
  GVariant* parameters = webkit_user_message_get_parameters(message);
  if (!parameters) return false;
  if (g_strcmp0(name, messages::kOpened) == 0 && g_variant_is_of_type(parameters, G_VARIANT_TYPE("(ttbsss)"))) {
    guint64 frame = 0, serial = 0;
    gboolean top = FALSE;
    const char* url = nullptr;
    const char* origin = nullptr;
    const char* token = nullptr;
    g_variant_get(parameters, "(ttb&s&s&s)", &frame, &serial, &top, &url, &origin, &token);
    open({frame, serial}, top, url, origin);
    if (*token) tokens_[token] = {frame, serial};
    return true;
  }
  if (g_strcmp0(name, messages::kClosed) == 0 && g_variant_is_of_type(parameters, G_VARIANT_TYPE("(tt)"))) {
    guint64 frame = 0, serial = 0;
    g_variant_get(parameters, "(tt)", &frame, &serial);
    if (auto found = documents_.find({frame, serial}); found != documents_.end()) {
      Document gone = found->second;
      documents_.erase(found);
      gone.close();
    }
    std::erase_if(tokens_, [&](const auto& entry) { return entry.second == Key{frame, serial}; });
    return true;
  }
  if (g_strcmp0(name, messages::kMessage) == 0 && g_variant_is_of_type(parameters, G_VARIANT_TYPE("(tts)"))) {
    // Read part by part: a format string costs more to read than the parts themselves.
    GVariant* frame = g_variant_get_child_value(parameters, 0);
    GVariant* serial = g_variant_get_child_value(parameters, 1);
    GVariant* text = g_variant_get_child_value(parameters, 2);
    gsize length = 0;
    const char* characters = g_variant_get_string(text, &length);
    // A text from a document already gone has no one to answer.
    if (auto found = documents_.find({g_variant_get_uint64(frame), g_variant_get_uint64(serial)});
        found != documents_.end()) {
      on_text(std::string(characters, length), found->second, reply_to(message, found->second));
    }
    g_variant_unref(text);
    g_variant_unref(serial);
    g_variant_unref(frame);
    return true;
  }
  return false;
}

Document FrameDocuments::for_token(const std::string& token, const std::string& origin) const {
  const auto key = tokens_.find(token);
  if (key == tokens_.end()) return {};
  const auto found = documents_.find(key->second);
  // A token is its document's only as long as the request carries that document's origin, which the
  // engine sets and no page can.
  if (found == documents_.end() || found->second.facts().origin != origin) return {};
  return found->second;
}

void FrameDocuments::close_all() {
  auto gone = std::move(documents_);
  documents_.clear();
  tokens_.clear();
  for (auto& [key, document] : gone) document.close();
}

}  // namespace orvanta::webkit_backend
