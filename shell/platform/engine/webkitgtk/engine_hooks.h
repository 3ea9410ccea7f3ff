#pragma once
// What the end-to-end test program adds to the WebKitGTK engine: scripts and handlers of its own,
// pictures of pages and typed input. The shipped program passes none, and none of this code is in
// its build.

#include <webkit2/webkit2.h>

#include <string>

#include "platform/platform.h"

namespace orvanta::webkit_backend {

class EngineHooks : public platform::PlatformHooks {
 public:
  // After the shell has prepared a window's web view, before its first navigation.
  virtual void prepare_web_view(WebKitWebView* view, WebKitUserContentManager* content) = 0;
  // A window's page finished loading.
  virtual void page_loaded(WebKitWebView* view, const std::string& label) = 0;
};

}  // namespace orvanta::webkit_backend
