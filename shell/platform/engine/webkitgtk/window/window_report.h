#pragma once
// A window's report as GTK and the X server tell it at the time of asking: state and level from
// the window manager's state, bounds from the frame and the client area, monitors and the pointer
// from GDK. Physical pixels are GDK's logical ones times the scale factor.

#include <gtk/gtk.h>

#include <optional>

#include "context/window_definition.h"
#include "platform/window_query.h"

namespace orvanta::webkit_backend {

// What the program allowed that the window manager does not report back.
struct WindowAllowances {
  bool maximizable = true;
  bool minimizable = true;
  bool closable = true;
  std::optional<Theme> forced_theme;
};

// `client` is the client area (the web view, below any menu bar); none: the whole window is.
platform::WindowReport report_window(GtkWindow* window, GtkWidget* client, const WindowAllowances& allowed,
                                     platform::WindowQuery query);

}  // namespace orvanta::webkit_backend
