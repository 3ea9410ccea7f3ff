// The extension WebKit loads into each web process of the program: it names every document of
// every frame (the UI process is not told which frame sent a message or made a request), gives each
// a message port bound to it, and runs the UI process's scripts in exactly the document they are
// meant for.

#include <webkit2/webkit-web-extension.h>

#include <sys/random.h>

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "bridge/bridge_names.h"
#include "platform/engine/webkitgtk/extension/document_messages.h"
#include "platform/engine/webkitgtk/extension/message_parts.h"

namespace {

namespace messages = orvanta::webkit_backend::document_messages;
namespace message_parts = orvanta::webkit_backend::message_parts;

struct FrameDocument {
  WebKitFrame* frame = nullptr;  // weak: cleared when the frame goes
  WebKitWebPage* page = nullptr;  // weak
  std::uint64_t serial = 0;
  // The document's main-world context and its page scripts' runCallback, held while the document is
  // shown: WebKit makes a new wrapper of the context for each request for it, and finding the
  // function again by name costs more than the call. The page scripts define runCallback neither
  // writable nor configurable, so the one found first stays the document's.
  JSCContext* context = nullptr;
  JSCValue* run_callback = nullptr;

  void let_go() {
    g_clear_object(&run_callback);
    g_clear_object(&context);
  }
};

// Frames by id, with the document each shows now. The web process has one thread for pages.
std::map<std::uint64_t, FrameDocument> frames;
std::uint64_t next_serial = 0;
// A world of the extension's own: page script cannot redefine what it reads there.
WebKitScriptWorld* identity_world = nullptr;

void send(WebKitWebPage* page, const char* name, GVariant* parameters) {
  if (!page) return;
  webkit_web_page_send_message_to_view(page, webkit_user_message_new(name, parameters), nullptr, nullptr,
                                       nullptr);
}

std::string origin_of(WebKitFrame* frame) {
  JSCContext* context = webkit_frame_get_js_context_for_script_world(frame, identity_world);
  JSCValue* value = jsc_context_evaluate(context, "location.origin", -1);
  std::string origin = "null";
  if (value && jsc_value_is_string(value)) {
    char* text = jsc_value_to_string(value);
    origin = text;
    g_free(text);
  }
  if (value) g_object_unref(value);
  g_object_unref(context);
  return origin;
}

struct PortTarget {
  std::uint64_t frame;
  std::uint64_t serial;
};

// The document's token, handed out once: the page scripts take it at document start, before any
// script of a page (this document's, or a frame's of its origin) can ask.
struct TokenOnce {
  std::string token;
  bool taken = false;
};

char* take_token(gpointer data) {
  auto* once = static_cast<TokenOnce*>(data);
  if (once->taken) return g_strdup("");
  once->taken = true;
  return g_strdup(once->token.c_str());
}

// The frame's document when it is still the one the target names.
FrameDocument* shown_document(std::uint64_t frame, std::uint64_t serial) {
  const auto found = frames.find(frame);
  if (found == frames.end() || found->second.serial != serial || !found->second.frame) return nullptr;
  return &found->second;
}

// Runs a script in the document's main world; the failure's text, empty when it ran.
std::string run_script(const FrameDocument& document, const char* script) {
  JSCContext* context = document.context;
  JSCValue* value = jsc_context_evaluate(context, script, -1);
  std::string failure;
  if (JSCException* exception = jsc_context_get_exception(context)) {
    char* text = jsc_exception_to_string(exception);
    failure = text ? text : "the script failed";
    g_free(text);
    jsc_context_clear_exception(context);
  }
  if (value) g_object_unref(value);
  return failure;
}

// The page scripts' runCallback, once they have put it on the bridge's object; null before.
JSCValue* run_callback_function(FrameDocument& document) {
  if (document.run_callback) return document.run_callback;
  JSCValue* internals = jsc_context_get_value(document.context, orvanta::bridge_names::kInternalsObject);
  if (internals && jsc_value_is_object(internals)) {
    JSCValue* function = jsc_value_object_get_property(internals, "runCallback");
    if (function && jsc_value_is_function(function)) {
      document.run_callback = function;
    } else if (function) {
      g_object_unref(function);
    }
  }
  if (internals) g_object_unref(internals);
  jsc_context_clear_exception(document.context);
  return document.run_callback;
}

// A JSON text that is one string literal with nothing to unescape: its characters between the
// quotes are the string. Most answers are such strings, and a value made from them needs no parser.
std::optional<std::string_view> plain_json_string(std::string_view text) {
  if (text.size() < 2 || text.front() != '"' || text.back() != '"') return std::nullopt;
  const std::string_view inside = text.substr(1, text.size() - 2);
  for (const char c : inside) {
    if (c == '"' || c == '\\' || static_cast<unsigned char>(c) < 0x20) return std::nullopt;
  }
  return inside;
}

// The page's callback runs with the value read from JSON, as the bridge's answer scripts would
// run it, without a script to compile for each answer.
void run_callback(FrameDocument& document, guint32 callback, std::string_view json_text) {
  JSCContext* context = document.context;
  JSCValue* function = run_callback_function(document);
  if (!function) return;
  JSCValue* ignored = nullptr;
  if (const auto plain = plain_json_string(json_text)) {
    const std::string text(*plain);
    ignored = jsc_value_function_call(function, G_TYPE_UINT, callback, G_TYPE_STRING, text.c_str(), G_TYPE_NONE);
  } else {
    const std::string whole(json_text);
    JSCValue* value = jsc_value_new_from_json(context, whole.c_str());
    if (!value || jsc_context_get_exception(context)) {
      // Not JSON after all: the text is read as the script expression the answer script embeds.
      jsc_context_clear_exception(context);
      if (value) g_object_unref(value);
      value = jsc_context_evaluate(context, whole.c_str(), -1);
    }
    if (value) {
      ignored = jsc_value_function_call(function, G_TYPE_UINT, callback, JSC_TYPE_VALUE, value, G_TYPE_NONE);
      g_object_unref(value);
    }
  }
  if (ignored) g_object_unref(ignored);
  jsc_context_clear_exception(context);
}

void answered(GObject* source, GAsyncResult* result, gpointer data) {
  const std::unique_ptr<PortTarget> asker(static_cast<PortTarget*>(data));
  WebKitUserMessage* answer = webkit_web_page_send_message_to_view_finish(WEBKIT_WEB_PAGE(source), result, nullptr);
  // No reply: the UI process answers that message otherwise, or not at all.
  if (!answer) return;
  GVariant* parameters = webkit_user_message_get_parameters(answer);
  // An answer reaches only the document that asked, and vanishes with it.
  FrameDocument* document = shown_document(asker->frame, asker->serial);
  if (document && document->context && parameters && g_strcmp0(webkit_user_message_get_name(answer), messages::kAnswer) == 0 &&
      g_variant_is_of_type(parameters, G_VARIANT_TYPE("(bus)"))) {
    // Read part by part: a format string costs more to read than the parts themselves.
    GVariant* script = g_variant_get_child_value(parameters, 0);
    GVariant* callback = g_variant_get_child_value(parameters, 1);
    GVariant* text = g_variant_get_child_value(parameters, 2);
    gsize length = 0;
    const char* characters = g_variant_get_string(text, &length);
    if (g_variant_get_boolean(script)) {
      run_script(*document, characters);
    } else {
      run_callback(*document, g_variant_get_uint32(callback), std::string_view(characters, length));
    }
    g_variant_unref(text);
    g_variant_unref(callback);
    g_variant_unref(script);
  }
  g_object_unref(answer);
}

void post_message(const char* text, gpointer data) {
  const auto* target = static_cast<PortTarget*>(data);
  const auto found = frames.find(target->frame);
  // A port that outlived its document (a page kept a reference to it) sends nothing.
  if (found == frames.end() || found->second.serial != target->serial || !found->second.page) return;
  webkit_web_page_send_message_to_view(
      found->second.page,
      webkit_user_message_new(messages::kMessage,
                              message_parts::document_text(target->frame, target->serial, text ? text : "")),
      nullptr, answered, new PortTarget(*target));
}

void frame_gone(gpointer id_data, GObject*) {
  const auto id = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(id_data));
  const auto found = frames.find(id);
  if (found == frames.end()) return;
  send(found->second.page, messages::kClosed,
       g_variant_new("(tt)", static_cast<guint64>(id), static_cast<guint64>(found->second.serial)));
  if (found->second.page) g_object_remove_weak_pointer(G_OBJECT(found->second.page),
                                                       reinterpret_cast<gpointer*>(&found->second.page));
  found->second.let_go();
  frames.erase(found);
}

// 128 bits from the system's secure source, as hex; empty when it gives none (the document then
// has no token, and its requests no document).
std::string draw_token() {
  std::array<unsigned char, 16> bytes{};
  if (getrandom(bytes.data(), bytes.size(), 0) != static_cast<ssize_t>(bytes.size())) return {};
  static constexpr char kHex[] = "0123456789abcdef";
  std::string token;
  for (unsigned char byte : bytes) {
    token += kHex[byte >> 4];
    token += kHex[byte & 15];
  }
  return token;
}

void install_port(JSCContext* context, const PortTarget& target, const std::string& token) {
  JSCValue* send_text = jsc_value_new_function(context, "postMessage", G_CALLBACK(post_message),
                                               new PortTarget(target),
                                               [](gpointer data) { delete static_cast<PortTarget*>(data); },
                                               G_TYPE_NONE, 1, G_TYPE_STRING);
  JSCValue* port = jsc_value_new_object(context, nullptr, nullptr);
  // Neither writable nor configurable: the page can neither replace nor remove them.
  jsc_value_object_define_property_data(port, "postMessage", JSC_VALUE_PROPERTY_ENUMERABLE, send_text);
  JSCValue* token_value = jsc_value_new_function(context, "takeToken", G_CALLBACK(take_token),
                                                 new TokenOnce{token, false},
                                                 [](gpointer data) { delete static_cast<TokenOnce*>(data); },
                                                 G_TYPE_STRING, 0);
  jsc_value_object_define_property_data(port, "takeToken", JSC_VALUE_PROPERTY_ENUMERABLE, token_value);
  g_object_unref(token_value);
  JSCValue* global = jsc_context_get_global_object(context);
  jsc_value_object_define_property_data(global, messages::kPortProperty, static_cast<JSCValuePropertyFlags>(0),
                                        port);
  g_object_unref(global);
  g_object_unref(port);
  g_object_unref(send_text);
}

void document_created(WebKitScriptWorld*, WebKitWebPage* page, WebKitFrame* frame, gpointer) {
  const std::uint64_t id = webkit_frame_get_id(frame);
  auto [entry, first] = frames.try_emplace(id);
  FrameDocument& shown = entry->second;
  if (!first) {
    send(shown.page, messages::kClosed,
         g_variant_new("(tt)", static_cast<guint64>(id), static_cast<guint64>(shown.serial)));
  } else {
    shown.frame = frame;
    g_object_weak_ref(G_OBJECT(frame), frame_gone, reinterpret_cast<gpointer>(static_cast<std::uintptr_t>(id)));
  }
  if (shown.page != page) {
    if (shown.page) g_object_remove_weak_pointer(G_OBJECT(shown.page), reinterpret_cast<gpointer*>(&shown.page));
    shown.page = page;
    g_object_add_weak_pointer(G_OBJECT(page), reinterpret_cast<gpointer*>(&shown.page));
  }
  shown.serial = ++next_serial;
  shown.let_go();
  shown.context = webkit_frame_get_js_context(frame);
  const std::string token = draw_token();
  install_port(shown.context, {id, shown.serial}, token);
  const char* uri = webkit_frame_get_uri(frame);
  send(page, messages::kOpened,
       g_variant_new("(ttbsss)", static_cast<guint64>(id), static_cast<guint64>(shown.serial),
                     webkit_frame_is_main_frame(frame), uri ? uri : "", origin_of(frame).c_str(), token.c_str()));
}

void reply(WebKitUserMessage* message, bool ran, const std::string& failure) {
  webkit_user_message_send_reply(
      message, webkit_user_message_new(messages::kEvaluate, g_variant_new("(bs)", ran, failure.c_str())));
}

gboolean take_message(WebKitWebPage*, WebKitUserMessage* message, gpointer) {
  if (g_strcmp0(webkit_user_message_get_name(message), messages::kEvaluate) != 0) return FALSE;
  GVariant* parameters = webkit_user_message_get_parameters(message);
  if (!parameters || !g_variant_is_of_type(parameters, G_VARIANT_TYPE("(tts)"))) {
    reply(message, false, "malformed evaluation");
    return TRUE;
  }
  guint64 id = 0, serial = 0;
  const char* script = nullptr;
  g_variant_get(parameters, "(tt&s)", &id, &serial, &script);
  const FrameDocument* document = shown_document(id, serial);
  if (!document || !document->context) {
    reply(message, false, "the document is gone");
    return TRUE;
  }
  const std::string failure = run_script(*document, script);
  reply(message, failure.empty(), failure);
  return TRUE;
}

void page_created(WebKitWebExtension*, WebKitWebPage* page, gpointer) {
  g_signal_connect(page, "user-message-received", G_CALLBACK(take_message), nullptr);
}

}  // namespace

extern "C" G_MODULE_EXPORT void webkit_web_extension_initialize_with_user_data(WebKitWebExtension* extension,
                                                                               const GVariant*) {
  identity_world = webkit_script_world_new_with_name("orvanta-identity");
  g_signal_connect(webkit_script_world_get_default(), "window-object-cleared", G_CALLBACK(document_created),
                   nullptr);
  g_signal_connect(extension, "page-created", G_CALLBACK(page_created), nullptr);
}
