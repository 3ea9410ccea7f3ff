#pragma once
// One window of the backend: the GtkWindow, its web view, and what the shell gave the web view.

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/webkitgtk/frame_documents.h"
#include "platform/platform.h"

namespace orvanta::webkit_backend {

class WebKitEngine;

struct NativeWindow {
  WebKitEngine* engine = nullptr;
  std::string label;
  platform::WindowRequest request;
  GtkWidget* window = nullptr;  // owned by GTK until destroyed
  WebKitWebView* view = nullptr;
  std::unique_ptr<FrameDocuments> documents;
  bool destroyed = false;
  // Expires when the window is destroyed: tasks posted for it check it first.
  std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

}  // namespace orvanta::webkit_backend
