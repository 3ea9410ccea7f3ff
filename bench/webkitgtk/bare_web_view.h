#pragma once
// The one window both WebKitGTK floors open: a GTK 3 window filled by a web view, with nothing of
// the program around it. Ends the main loop when the window goes, when the page closes it or on
// SIGTERM, so the engine's processes end with it as they do with the program.

#include <glib-unix.h>
#include <gtk/gtk.h>
#include <signal.h>
#include <webkit2/webkit2.h>

#include <cstdio>
#include <cstdlib>

namespace orvanta::bench {

// "WIDTHxHEIGHT", or the default when absent or unreadable.
inline void read_size(const char* text, int& width, int& height) {
  if (text) std::sscanf(text, "%dx%d", &width, &height);
}

// Shows the view in a window of its own and loads the address; the window owns the view.
inline void show_bare_web_view(WebKitWebView* view, const char* url, int width, int height) {
  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_title(GTK_WINDOW(window), "floor");
  gtk_window_set_default_size(GTK_WINDOW(window), width, height);
  gtk_container_add(GTK_CONTAINER(window), GTK_WIDGET(view));
  g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
  g_signal_connect_swapped(view, "close", G_CALLBACK(gtk_widget_destroy), window);
  g_unix_signal_add(
      SIGTERM,
      [](gpointer shown) -> gboolean {
        gtk_widget_destroy(GTK_WIDGET(shown));
        return G_SOURCE_REMOVE;
      },
      window);
  webkit_web_view_load_uri(view, url);
  gtk_widget_show_all(window);
}

}  // namespace orvanta::bench
