/*
 * Builds a window's web view from its definition and runs scripts in it. The settings and the
 * start scripts are made first and handed over as the view is constructed, then the handlers for
 * popups and zoom keys are connected, so all of it is in place before the caller loads a page.
 * Script evaluation is separate and asynchronous: its outcome reaches the caller's callback from a
 * later turn of the main loop.
 */
#include "platform/engine/webkitgtk/web_view_setup.h"

#include <memory>

#include "platform/engine/webkitgtk/native_window.h"
#include "platform/engine/webkitgtk/extension/document_messages.h"

namespace orvanta::webkit_backend {
namespace {

WebKitSettings* settings_for(const WindowDefinition& definition) {
  WebKitSettings* settings = webkit_settings_new();
  webkit_settings_set_enable_javascript(settings, !definition.javascript_disabled);
  webkit_settings_set_enable_developer_extras(settings, definition.devtools.value_or(false));
  if (definition.user_agent) webkit_settings_set_user_agent(settings, definition.user_agent->c_str());
  return settings;
}

// Every document of every frame runs the shell's scripts first, in their order.
WebKitUserContentManager* content_for(const platform::WebViewSetup& setup) {
  WebKitUserContentManager* content = webkit_user_content_manager_new();
  for (const std::string& source : setup.document_scripts) {
    // The two null lists are the allowed and blocked URI patterns: with neither, the script is
    // injected whatever the document's address.
    WebKitUserScript* script = webkit_user_script_new(
        source.c_str(), WEBKIT_USER_CONTENT_INJECT_ALL_FRAMES, WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START,
        nullptr, nullptr);
    webkit_user_content_manager_add_script(content, script);
    webkit_user_script_unref(script);
  }
  return content;
}

// Popups are refused: a new-window navigation is ignored, and no view is made for window.open.
gboolean refuse_new_windows(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                            gpointer) {
  // FALSE leaves other decisions to WebKit's default handling; TRUE below says that this one is
  // settled.
  if (type != WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION) return FALSE;
  webkit_policy_decision_ignore(decision);
  return TRUE;
}

GtkWidget* refuse_popup(WebKitWebView*, WebKitNavigationAction*, gpointer) { return nullptr; }

// Ctrl with + or =, - and 0 zoom the page in, out and back, as browsers do.
gboolean zoom_on_keys(GtkWidget* view, GdkEventKey* key, gpointer) {
  // Only the Ctrl bit is tested, so Ctrl+Shift with the plus key zooms too. A handled key returns
  // TRUE and goes no further, so the page doesn't see it.
  if ((key->state & GDK_CONTROL_MASK) == 0) return FALSE;
  auto* web_view = WEBKIT_WEB_VIEW(view);
  const double level = webkit_web_view_get_zoom_level(web_view);
  switch (key->keyval) {
    case GDK_KEY_plus:
    case GDK_KEY_equal:
    // Zooming out divides by the same 1.1, so equal steps in and out cancel: 1.0 goes to 1.1, then
    // 1.21, and one step out returns to 1.1, give or take rounding.
    case GDK_KEY_KP_Add: webkit_web_view_set_zoom_level(web_view, level * 1.1); return TRUE;
    case GDK_KEY_minus:
    case GDK_KEY_KP_Subtract: webkit_web_view_set_zoom_level(web_view, level / 1.1); return TRUE;
    case GDK_KEY_0:
    case GDK_KEY_KP_0: webkit_web_view_set_zoom_level(web_view, 1.0); return TRUE;
    default: return FALSE;
  }
}

}  // namespace

WebKitWebView* make_web_view(WebKitWebContext* context, const platform::WindowRequest& request) {
  WebKitSettings* settings = settings_for(request.definition);
  WebKitUserContentManager* content = content_for(request.webview);
  // The context and the content manager can only be given at construction. The view takes its own
  // references, so the local ones are dropped right after.
  auto* view = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context, "settings", settings,
                                            "user-content-manager", content, nullptr));
  g_object_unref(settings);
  g_object_unref(content);
  g_signal_connect(view, "decide-policy", G_CALLBACK(refuse_new_windows), nullptr);
  g_signal_connect(view, "create", G_CALLBACK(refuse_popup), nullptr);
  if (request.definition.zoom_hotkeys_enabled) g_signal_connect(view, "key-press-event", G_CALLBACK(zoom_on_keys), nullptr);
  if (const auto& color = request.definition.background_color) {
    // GdkRGBA wants each channel from 0 to 1: 255 becomes 1.0 and 128 about 0.502.
    const GdkRGBA rgba{color->red / 255.0, color->green / 255.0, color->blue / 255.0, color->alpha / 255.0};
    webkit_web_view_set_background_color(view, &rgba);
  }
  return view;
}

void evaluate_in_main_frame(WebKitWebView* view, const std::string& script, EvaluationDone done) {
  // Moved to the heap because the callback runs after this function has returned. An empty done is
  // passed as null.
  auto* held = done ? new EvaluationDone(std::move(done)) : nullptr;
  webkit_web_view_evaluate_javascript(
      view, script.c_str(), static_cast<gssize>(script.size()), nullptr, nullptr, nullptr,
      [](GObject* source, GAsyncResult* result, gpointer data) {
        // Takes ownership back first, so the callback is freed on each return path.
        std::unique_ptr<EvaluationDone> finish(static_cast<EvaluationDone*>(data));
        GError* error = nullptr;
        JSCValue* value = webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(source), result, &error);
        // Only success or failure is reported, so the script's result is released unread.
        if (value) g_object_unref(value);
        if (!finish) {
          g_clear_error(&error);
          return;
        }
        if (error) {
          std::string text = error->message ? error->message : "the script failed";
          g_error_free(error);
          (*finish)(make_error(std::move(text)));
          return;
        }
        (*finish)({});
      },
      held);
}

}  // namespace orvanta::webkit_backend
