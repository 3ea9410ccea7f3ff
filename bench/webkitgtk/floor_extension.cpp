// The web process side of a third way for the floor's page to reach native code, the way a web
// process extension gives a document a port of its own: floorSend(text, resolve) sends the text to
// the UI process as a user message, and calls resolve with the text of the reply to that same
// message. No script is evaluated for an answer.

#include <webkit2/webkit-web-extension.h>

namespace {

void answered(GObject* page, GAsyncResult* result, gpointer data) {
  JSCValue* resolve = JSC_VALUE(data);
  WebKitUserMessage* answer = webkit_web_page_send_message_to_view_finish(WEBKIT_WEB_PAGE(page), result, nullptr);
  GVariant* parameters = answer ? webkit_user_message_get_parameters(answer) : nullptr;
  const bool text = parameters && g_variant_is_of_type(parameters, G_VARIANT_TYPE_STRING);
  JSCValue* ignored = jsc_value_function_call(resolve, G_TYPE_STRING,
                                              text ? g_variant_get_string(parameters, nullptr) : "", G_TYPE_NONE);
  if (ignored) g_object_unref(ignored);
  if (answer) g_object_unref(answer);
  g_object_unref(resolve);
}

void send_text(const char* text, JSCValue* resolve, gpointer page) {
  webkit_web_page_send_message_to_view(WEBKIT_WEB_PAGE(page),
                                       webkit_user_message_new("floor", g_variant_new_string(text ? text : "")),
                                       nullptr, answered, g_object_ref(resolve));
}

void document_created(WebKitScriptWorld* world, WebKitWebPage* page, WebKitFrame* frame, gpointer) {
  if (!webkit_frame_is_main_frame(frame)) return;
  JSCContext* context = webkit_frame_get_js_context_for_script_world(frame, world);
  JSCValue* send = jsc_value_new_function(context, "floorSend", G_CALLBACK(send_text), page, nullptr, G_TYPE_NONE, 2,
                                          G_TYPE_STRING, JSC_TYPE_VALUE);
  jsc_context_set_value(context, "floorSend", send);
  g_object_unref(send);
  g_object_unref(context);
}

}  // namespace

extern "C" G_MODULE_EXPORT void webkit_web_extension_initialize(WebKitWebExtension*) {
  g_signal_connect(webkit_script_world_get_default(), "window-object-cleared", G_CALLBACK(document_created),
                   nullptr);
}
