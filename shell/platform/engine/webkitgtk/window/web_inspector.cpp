/*
 * Opens or closes WebKit's inspector for a web view, choosing by whether it is open now, and
 * answers with an error when there is no view or its developer extras are off.
 */
#include "platform/engine/webkitgtk/window/web_inspector.h"

namespace orvanta::webkit_backend {

bool web_inspector_open(WebKitWebView* view) {
  WebKitWebInspector* inspector = webkit_web_view_get_inspector(view);
  // The inspector object exists while closed too; its own web view is what tells that it is open.
  return inspector && webkit_web_inspector_get_web_view(inspector) != nullptr;
}

Result<void> toggle_web_inspector(WebKitWebView* view) {
  if (!view) return make_error("webview not found");
  if (!webkit_settings_get_enable_developer_extras(webkit_web_view_get_settings(view))) {
    return make_error("the developer tools are turned off for this web view");
  }
  WebKitWebInspector* inspector = webkit_web_view_get_inspector(view);
  if (web_inspector_open(view)) {
    webkit_web_inspector_close(inspector);
  } else {
    webkit_web_inspector_show(inspector);
  }
  return {};
}

}  // namespace orvanta::webkit_backend
