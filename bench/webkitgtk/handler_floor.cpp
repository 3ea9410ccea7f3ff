// The WebKitGTK floor of the bridge: a bare window and web view with the engine's two ways for a
// page to reach native code, each answering at once with no bridge logic.
//   - the script message handler "floor" with reply: window.webkit.messageHandlers.floor
//     .postMessage(text) resolves to a number naming the call, or, for a message over 64 KiB,
//     to the same text sent back;
//   - the custom scheme "floor", registered as secure and CORS-enabled as the program's schemes
//     are: every request is answered 200 with "ok" in JSON, or, for a body over 64 KiB, with the
//     same bytes sent back; a small request for "/big" gets 8 MiB of JSON text, one for "/texts"
//     the bridge's own answer headers beside;
//   - beside them, the message handler "floorTexts" without reply, for the bridge's own texts: it
//     answers a message by evaluating the bridge's answer script for the callback the message
//     names, which shows what the texts and an answer by script cost the engine alone.
//   - and the port a web process extension gives the page (floor_extension.cpp): its user
//     messages are answered at once by a reply to each, which the extension hands to the page.
// Every handler reads what the page sent in full, as any native code that looks at it must.
//   webkitgtk_handler_floor URL [WIDTHxHEIGHT]

#include <cstring>
#include <string>
#include <string_view>

#include "bare_web_view.h"

namespace {

constexpr std::size_t kEchoFrom = 64 * 1024;

unsigned long answers = 0;

gboolean answer_message(WebKitUserContentManager*, JSCValue* message, WebKitScriptMessageReply* reply,
                        gpointer) {
  // Reply values are made in the message's own context; a context of their own is far slower.
  JSCContext* context = jsc_value_get_context(message);
  char* text = jsc_value_to_string(message);
  JSCValue* answer = std::char_traits<char>::length(text) > kEchoFrom
                         ? jsc_value_new_string(context, text)
                         : jsc_value_new_number(context, static_cast<double>(++answers));
  webkit_script_message_reply_return_value(reply, answer);
  g_object_unref(answer);
  g_free(text);
  return TRUE;
}

// The bridge's answer to a greeting, for the callback the message names (a number after
// "callback":); the floor reads no more of the message than that.
void answer_texts(WebKitUserContentManager*, WebKitJavascriptResult* message, gpointer view) {
  char* text = jsc_value_to_string(webkit_javascript_result_get_js_value(message));
  const char* field = std::strstr(text, "\"callback\":");
  const unsigned long callback = field ? std::strtoul(field + 11, nullptr, 10) : 0;
  g_free(text);
  const std::string script = "window.floorTexts.runCallback(" + std::to_string(callback) +
                             ", \"Hello, bench! You've been greeted from C++!\")";
  webkit_web_view_evaluate_javascript(WEBKIT_WEB_VIEW(view), script.c_str(), static_cast<gssize>(script.size()),
                                      nullptr, nullptr, nullptr, nullptr, nullptr);
}

gboolean answer_user_message(WebKitWebView*, WebKitUserMessage* message, gpointer) {
  GVariant* parameters = webkit_user_message_get_parameters(message);
  if (!parameters || !g_variant_is_of_type(parameters, G_VARIANT_TYPE_STRING)) return FALSE;
  const std::string text = g_variant_get_string(parameters, nullptr);
  const std::string answer = text.size() > kEchoFrom ? text : std::to_string(++answers);
  webkit_user_message_send_reply(message, webkit_user_message_new("floor", g_variant_new_string(answer.c_str())));
  return TRUE;
}

std::string read_body(WebKitURISchemeRequest* request) {
  std::string body;
  GInputStream* stream = webkit_uri_scheme_request_get_http_body(request);
  if (!stream) return body;
  char chunk[64 * 1024];
  for (;;) {
    const gssize got = g_input_stream_read(stream, chunk, sizeof chunk, nullptr, nullptr);
    if (got <= 0) break;
    body.append(chunk, static_cast<std::size_t>(got));
  }
  g_object_unref(stream);
  return body;
}

void answer_request(WebKitURISchemeRequest* request, gpointer) {
  std::string body = read_body(request);
  const std::string_view path = webkit_uri_scheme_request_get_path(request);
  if (body.size() <= kEchoFrom) {
    const bool big = path == "/big";
    body = big ? "\"" + std::string(8 * 1024 * 1024 - 2, 'x') + "\"" : "\"ok\"";
  }
  const gsize size = body.size();
  GBytes* bytes = g_bytes_new_take(g_memdup2(body.data(), size), size);
  GInputStream* stream = g_memory_input_stream_new_from_bytes(bytes);
  WebKitURISchemeResponse* response = webkit_uri_scheme_response_new(stream, static_cast<gint64>(size));
  webkit_uri_scheme_response_set_status(response, 200, "OK");
  SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  soup_message_headers_append(headers, "Access-Control-Allow-Origin", "*");
  soup_message_headers_append(headers, "Content-Type", "application/json");
  if (path == "/texts") {
    soup_message_headers_append(headers, "Orvanta-Response", "ok");
    soup_message_headers_append(headers, "Access-Control-Expose-Headers", "Orvanta-Response");
  }
  webkit_uri_scheme_response_set_http_headers(response, headers);
  webkit_uri_scheme_request_finish_with_response(request, response);
  g_object_unref(response);
  g_object_unref(stream);
  g_bytes_unref(bytes);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s URL [WIDTHxHEIGHT]\n", argv[0]);
    return 2;
  }
  gtk_init(&argc, &argv);
  int width = 800, height = 600;
  orvanta::bench::read_size(argc > 2 ? argv[2] : nullptr, width, height);

  WebKitWebContext* context = webkit_web_context_get_default();
  webkit_web_context_set_web_extensions_directory(context, ORVANTA_FLOOR_EXTENSION_DIR);
  webkit_web_context_register_uri_scheme(context, "floor", answer_request, nullptr, nullptr);
  WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
  webkit_security_manager_register_uri_scheme_as_secure(security, "floor");
  webkit_security_manager_register_uri_scheme_as_cors_enabled(security, "floor");

  WebKitUserContentManager* content = webkit_user_content_manager_new();
  g_signal_connect(content, "script-message-with-reply-received::floor", G_CALLBACK(answer_message), nullptr);
  webkit_user_content_manager_register_script_message_handler_with_reply(content, "floor", nullptr);
  auto* view = WEBKIT_WEB_VIEW(webkit_web_view_new_with_user_content_manager(content));
  g_signal_connect(content, "script-message-received::floorTexts", G_CALLBACK(answer_texts), view);
  g_signal_connect(view, "user-message-received", G_CALLBACK(answer_user_message), nullptr);
  webkit_user_content_manager_register_script_message_handler(content, "floorTexts");
  g_object_unref(content);
  orvanta::bench::show_bare_web_view(view, argv[1], width, height);
  gtk_main();
  return 0;
}
