#pragma once
// A window definition applied to a new GtkWindow and the web view that fills it, before the window
// is first shown. GTK 3 has a call for nearly every field; what it has none for (the shadow, capture
// protection, backdrop effects, the macOS-only settings) stays unset.

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <optional>

#include "context/default_window_icon.h"
#include "context/window_definition.h"

namespace orvanta::webkit_backend {

struct WindowSurroundings {
  std::optional<WindowIcon> icon;  // pixels that outlive the window
  GtkWindow* parent = nullptr;     // the owner the definition names, found by the caller
};

// Everything up to showing: title, icon, size, limits, place, level, frame, focus, colours, theme,
// owner, and the maximised or full-screen start. The window is realised on the way, so the window
// manager hears of the buttons it may offer before the window maps.
void apply_window_definition(GtkWindow* window, WebKitWebView* view, const WindowDefinition& definition,
                             const WindowSurroundings& surroundings);

// Shows the window when the definition wants it visible, and gives the page the keyboard focus
// when it asks for the focus.
void show_as_defined(GtkWindow* window, WebKitWebView* view, const WindowDefinition& definition);

// Whether the program's windows follow a dark theme now: a forced one, else the desktop's.
bool dark_theme_in_use();

}  // namespace orvanta::webkit_backend
