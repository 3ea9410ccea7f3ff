#pragma once
// One window of the backend: the GtkWindow, its web view, and what the shell gave the web view.

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "bridge/requests/document.h"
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
  // The document the main frame shows now, and how many it has shown: an evaluation meant for an
  // earlier one is dropped.
  Document document;
  std::uint64_t document_number = 0;
  bool destroyed = false;
  // Expires when the window is destroyed: tasks posted for it check it first.
  std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

}  // namespace orvanta::webkit_backend
