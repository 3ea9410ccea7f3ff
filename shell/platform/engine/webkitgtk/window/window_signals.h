#pragma once
// A window's events as GTK reports them, in the seam's terms: the client area's size from its
// allocation (the web view's, below any menu bar), the frame's place from configure events, focus from the toplevel's focus events, scale and theme from property changes, and the
// close question from delete-event. Sizes and positions go out in physical pixels.

#include <gtk/gtk.h>

#include <functional>
#include <optional>
#include <string>

#include "platform/platform.h"

namespace orvanta::webkit_backend {

struct WindowSignalHandlers {
  std::function<void(const platform::WindowEvent&)> on_event;
  // true keeps the window open.
  std::function<bool()> on_close_requested;
  std::function<void()> on_destroyed;
};

// Connected for as long as it lives; it must not outlive the window's memory (the owner holds a
// reference to the window).
class WindowSignals {
 public:
  // `client` is the widget that is the client area (the web view); none: the whole window is.
  WindowSignals(GtkWindow* window, GtkWidget* client, std::string label, WindowSignalHandlers handlers);
  ~WindowSignals();
  WindowSignals(const WindowSignals&) = delete;
  WindowSignals& operator=(const WindowSignals&) = delete;

  const std::string& label() const { return label_; }
  void emit(platform::WindowEvent event) const;

 private:
  static void on_client_allocated(GtkWidget* widget, GdkRectangle* area, gpointer self);
  static gboolean on_configure(GtkWidget* widget, GdkEventConfigure* event, gpointer self);
  static gboolean on_focus_in(GtkWidget* widget, GdkEvent* event, gpointer self);
  static gboolean on_focus_out(GtkWidget* widget, GdkEvent* event, gpointer self);
  static void on_scale(GObject* object, GParamSpec* property, gpointer self);
  static void on_theme(GObject* object, GParamSpec* property, gpointer self);
  static gboolean on_delete(GtkWidget* widget, GdkEvent* event, gpointer self);
  static void on_destroy(GtkWidget* widget, gpointer self);

  platform::WindowEvent event(platform::WindowEvent::Kind kind) const;
  void client_sized(int width, int height);

  GtkWindow* window_;
  GtkWidget* client_;
  std::string label_;
  WindowSignalHandlers handlers_;
  std::optional<std::pair<int, int>> last_size_;      // logical
  std::optional<std::pair<int, int>> last_position_;  // logical
  bool last_dark_ = false;
};

}  // namespace orvanta::webkit_backend
