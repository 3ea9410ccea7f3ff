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
#include "platform/engine/webkitgtk/window/shell_window.h"
#include "platform/platform.h"

namespace orvanta::webkit_backend {

class WebKitEngine;

struct NativeWindow {
  WebKitEngine* engine = nullptr;
  std::string label;
  platform::WindowRequest request;
  GtkWidget* window = nullptr;  // owned by GTK until destroyed
  WebKitWebView* view = nullptr;
  // The window as its definition made it, with its events, reports and menus.
  std::unique_ptr<ShellWindow> shell;
  std::unique_ptr<FrameDocuments> documents;
  bool destroyed = false;
  // The creator's answer, given once the first document is on the way.
  std::function<void(Result<void>)> ready;
  // Expires when the window is destroyed: tasks posted for it check it first.
  std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

}  // namespace orvanta::webkit_backend
