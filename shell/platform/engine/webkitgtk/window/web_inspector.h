#pragma once
// The web view's developer tools: WebKit's inspector, which opens only where the web view's
// settings have the developer extras on.

#include <webkit2/webkit2.h>

#include "support/result.h"

namespace orvanta::webkit_backend {

// Opens the inspector, or closes it when it is open.
Result<void> toggle_web_inspector(WebKitWebView* view);

// Whether the inspector is open now.
bool web_inspector_open(WebKitWebView* view);

}  // namespace orvanta::webkit_backend
