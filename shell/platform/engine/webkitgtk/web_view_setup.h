#pragma once
// A window's web view as the shell asks for it: its settings, the page scripts in every frame, the
// message port, and the refusal of popups.

#include <webkit2/webkit2.h>

#include <string>

#include "bridge/requests/document.h"
#include "platform/platform.h"

namespace orvanta::webkit_backend {

struct NativeWindow;

// The web view, prepared before its first navigation; a floating reference for its container.
// Its documents' message port is the web process extension's (document_messages.h).
WebKitWebView* make_web_view(WebKitWebContext* context, const platform::WindowRequest& request);

// Runs the script in the web view's main frame; done learns whether it ran without an exception.
void evaluate_in_main_frame(WebKitWebView* view, const std::string& script, EvaluationDone done);

}  // namespace orvanta::webkit_backend
