#include "platform/engine/webkitgtk/window/window_setup.h"

#include <cmath>
#include <string>

#include "platform/engine/webkitgtk/window/overflow_fit.h"
#include "support/ascii_case.h"

namespace orvanta::webkit_backend {
namespace {

// X11 sizes are 16-bit: a limit given on one side only leaves the other as large as X allows.
constexpr int kNoLimit = 32767;

int whole(double logical) { return static_cast<int>(std::lround(logical)); }

GdkRGBA rgba(const Color& color) {
  return {color.red / 255.0, color.green / 255.0, color.blue / 255.0, color.alpha / 255.0};
}

void set_icon(GtkWindow* window, const WindowIcon& icon) {
  if (icon.width == 0 || icon.height == 0 || icon.rgba.size() < std::size_t{icon.width} * icon.height * 4) return;
  // The pixels stay in read-only data for the program's life, so the pixbuf only points at them.
  GdkPixbuf* pixbuf = gdk_pixbuf_new_from_data(icon.rgba.data(), GDK_COLORSPACE_RGB, TRUE, 8,
                                               static_cast<int>(icon.width), static_cast<int>(icon.height),
                                               static_cast<int>(icon.width * 4), nullptr, nullptr);
  gtk_window_set_icon(window, pixbuf);
  g_object_unref(pixbuf);
}

void set_size_limits(GtkWindow* window, const WindowDefinition& definition) {
  GdkGeometry geometry{};
  int hints = 0;
  if (definition.min_width || definition.min_height) {
    hints |= GDK_HINT_MIN_SIZE;
    // -1 is the content's own smallest size.
    geometry.min_width = definition.min_width ? whole(*definition.min_width) : -1;
    geometry.min_height = definition.min_height ? whole(*definition.min_height) : -1;
  }
  if (definition.max_width || definition.max_height) {
    hints |= GDK_HINT_MAX_SIZE;
    geometry.max_width = definition.max_width ? whole(*definition.max_width) : kNoLimit;
    geometry.max_height = definition.max_height ? whole(*definition.max_height) : kNoLimit;
  }
  if (hints) gtk_window_set_geometry_hints(window, nullptr, &geometry, static_cast<GdkWindowHints>(hints));
}

GdkMonitor* monitor_for(GtkWindow* window, const WindowDefinition& definition) {
  GdkDisplay* display = gtk_widget_get_display(GTK_WIDGET(window));
  if (definition.has_position()) {
    if (GdkMonitor* at = gdk_display_get_monitor_at_point(display, whole(*definition.x), whole(*definition.y))) {
      return at;
    }
  }
  if (GdkMonitor* primary = gdk_display_get_primary_monitor(display)) return primary;
  return gdk_display_get_monitor(display, 0);
}

// Place and size as asked, kept inside the work area when the definition wants it.
void set_place(GtkWindow* window, const WindowDefinition& definition) {
  int width = std::max(1, whole(definition.width));
  int height = std::max(1, whole(definition.height));
  std::optional<std::pair<int, int>> position;
  if (definition.has_position()) position = {whole(*definition.x), whole(*definition.y)};
  const auto margin = overflow_margin(definition);
  GdkMonitor* monitor = margin ? monitor_for(window, definition) : nullptr;
  if (margin && monitor) {
    GdkRectangle area{};
    gdk_monitor_get_workarea(monitor, &area);
    const int scale = gdk_monitor_get_scale_factor(monitor);
    const PixelBox wanted{position ? position->first : area.x, position ? position->second : area.y, width, height};
    const PixelBox physical_wanted{wanted.x * scale, wanted.y * scale, wanted.width * scale, wanted.height * scale};
    const PixelBox physical_area{std::int64_t{area.x} * scale, std::int64_t{area.y} * scale,
                                 std::int64_t{area.width} * scale, std::int64_t{area.height} * scale};
    const PixelBox kept = kept_inside(physical_wanted, physical_area, *margin);
    width = static_cast<int>(kept.width / scale);
    height = static_cast<int>(kept.height / scale);
    if (position) position = {static_cast<int>(kept.x / scale), static_cast<int>(kept.y / scale)};
  }
  gtk_window_set_default_size(window, width, height);
  // A window that may not be resized takes its content's size: the page asks for the size given.
  if (!definition.resizable) gtk_widget_set_size_request(gtk_bin_get_child(GTK_BIN(window)), width, height);
  if (position) {
    gtk_window_move(window, position->first, position->second);
  } else if (definition.center) {
    gtk_window_set_position(window, GTK_WIN_POS_CENTER);
  }
}

void set_level(GtkWindow* window, const WindowDefinition& definition) {
  gtk_window_set_keep_below(window, definition.always_on_bottom && !definition.always_on_top);
  gtk_window_set_keep_above(window, definition.always_on_top);
}

void set_colours(GtkWindow* window, WebKitWebView* view, const WindowDefinition& definition) {
  if (definition.transparent) {
    if (GdkVisual* visual = gdk_screen_get_rgba_visual(gtk_window_get_screen(window))) {
      gtk_widget_set_visual(GTK_WIDGET(window), visual);
    }
    gtk_widget_set_app_paintable(GTK_WIDGET(window), TRUE);
  }
  std::optional<Color> background = definition.background_color;
  if (definition.transparent) background = Color{0, 0, 0, 0};
  if (!background) return;
  const GdkRGBA colour = rgba(*background);
  if (view) webkit_web_view_set_background_color(view, &colour);
  // The window's own background shows before the page paints and around it.
  gchar* text = gdk_rgba_to_string(&colour);
  const std::string css = std::string("window { background-color: ") + text + "; }";
  g_free(text);
  GtkCssProvider* provider = gtk_css_provider_new();
  gtk_css_provider_load_from_data(provider, css.c_str(), -1, nullptr);
  gtk_style_context_add_provider(gtk_widget_get_style_context(GTK_WIDGET(window)), GTK_STYLE_PROVIDER(provider),
                                 GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
  g_object_unref(provider);
}

// GTK 3 keeps one dark-theme preference per screen, so a forced theme holds for every window of
// the program (and pages follow it in prefers-color-scheme).
void set_theme(const WindowDefinition& definition) {
  if (!definition.theme) return;
  g_object_set(gtk_settings_get_default(), "gtk-application-prefer-dark-theme", *definition.theme == Theme::Dark,
               nullptr);
}

// The buttons and actions the window manager offers, as Motif hints. They name the allowed
// functions one by one: the other form (all but the ones named) is one that openbox ignores.
void set_window_functions(GtkWindow* window, const WindowDefinition& definition) {
  if (definition.minimizable && definition.maximizable && definition.closable && definition.resizable) return;
  int allowed = GDK_FUNC_MOVE;
  if (definition.minimizable) allowed |= GDK_FUNC_MINIMIZE;
  if (definition.maximizable) allowed |= GDK_FUNC_MAXIMIZE;
  if (definition.closable) allowed |= GDK_FUNC_CLOSE;
  if (definition.resizable) allowed |= GDK_FUNC_RESIZE;
  GdkWindow* surface = gtk_widget_get_window(GTK_WIDGET(window));
  if (surface) gdk_window_set_functions(surface, static_cast<GdkWMFunction>(allowed));
}

// Once mapped, the window manager's frame is known: the whole frame is kept inside, not only the
// client area that was fitted before.
gboolean keep_frame_inside(GtkWidget* widget, GdkEvent*, gpointer data) {
  const OverflowMargin margin = *static_cast<const OverflowMargin*>(data);
  g_signal_handlers_disconnect_by_func(widget, reinterpret_cast<gpointer>(keep_frame_inside), data);
  GtkWindow* window = GTK_WINDOW(widget);
  GdkWindow* surface = gtk_widget_get_window(widget);
  GdkMonitor* monitor = surface ? gdk_display_get_monitor_at_window(gtk_widget_get_display(widget), surface) : nullptr;
  if (!monitor) return FALSE;
  GdkRectangle frame{};
  GdkRectangle area{};
  gdk_window_get_frame_extents(surface, &frame);
  gdk_monitor_get_workarea(monitor, &area);
  const std::int64_t scale = gdk_monitor_get_scale_factor(monitor);
  const PixelBox kept = kept_inside({frame.x * scale, frame.y * scale, frame.width * scale, frame.height * scale},
                                    {area.x * scale, area.y * scale, area.width * scale, area.height * scale}, margin);
  const PixelBox now{frame.x * scale, frame.y * scale, frame.width * scale, frame.height * scale};
  if (kept == now) return FALSE;
  int width = 0;
  int height = 0;
  gtk_window_get_size(window, &width, &height);
  gtk_window_resize(window, std::max(1, width - static_cast<int>((now.width - kept.width) / scale)),
                    std::max(1, height - static_cast<int>((now.height - kept.height) / scale)));
  gtk_window_move(window, static_cast<int>(kept.x / scale), static_cast<int>(kept.y / scale));
  return FALSE;
}

}  // namespace

void apply_window_definition(GtkWindow* window, WebKitWebView* view, const WindowDefinition& definition,
                             const WindowSurroundings& surroundings) {
  gtk_window_set_title(window, definition.title.c_str());
  if (definition.window_classname) {
    // WM_CLASS is written when the window is realised; GTK 3 still names it per window only here.
    G_GNUC_BEGIN_IGNORE_DEPRECATIONS
    gtk_window_set_wmclass(window, definition.window_classname->c_str(), definition.window_classname->c_str());
    G_GNUC_END_IGNORE_DEPRECATIONS
  }
  if (surroundings.icon) set_icon(window, *surroundings.icon);
  gtk_window_set_resizable(window, definition.resizable);
  set_size_limits(window, definition);
  set_place(window, definition);
  gtk_window_set_decorated(window, definition.decorations);
  gtk_window_set_deletable(window, definition.closable);
  set_level(window, definition);
  gtk_window_set_skip_taskbar_hint(window, definition.skip_taskbar);
  if (definition.visible_on_all_workspaces) gtk_window_stick(window);
  gtk_window_set_focus_on_map(window, definition.focus && definition.focusable);
  gtk_window_set_accept_focus(window, definition.focusable);
  set_colours(window, view, definition);
  set_theme(definition);
  if (surroundings.parent) {
    gtk_window_set_transient_for(window, surroundings.parent);
    gtk_window_set_destroy_with_parent(window, TRUE);
  }
  if (definition.maximized) gtk_window_maximize(window);
  if (definition.fullscreen) gtk_window_fullscreen(window);
  gtk_widget_realize(GTK_WIDGET(window));
  set_window_functions(window, definition);
  if (const auto margin = overflow_margin(definition)) {
    g_signal_connect_data(window, "map-event", G_CALLBACK(keep_frame_inside), new OverflowMargin(*margin),
                          [](gpointer data, GClosure*) { delete static_cast<OverflowMargin*>(data); }, GConnectFlags{});
  }
}

void show_as_defined(GtkWindow* window, WebKitWebView* view, const WindowDefinition& definition) {
  const bool takes_focus = definition.focus && definition.focusable;
  if (view && takes_focus) gtk_widget_grab_focus(GTK_WIDGET(view));
  if (definition.visible) gtk_widget_show_all(GTK_WIDGET(window));
  // Showing a window focuses its first widget; without the focus the page waits for a click.
  if (!takes_focus) gtk_window_set_focus(window, nullptr);
}

bool dark_theme_in_use() {
  GtkSettings* settings = gtk_settings_get_default();
  if (!settings) return false;
  gboolean prefer_dark = FALSE;
  gchar* theme_name = nullptr;
  g_object_get(settings, "gtk-application-prefer-dark-theme", &prefer_dark, "gtk-theme-name", &theme_name, nullptr);
  const std::string name = theme_name ? ascii_lower(theme_name) : std::string();
  g_free(theme_name);
  return prefer_dark || name.ends_with("-dark") || name.ends_with(":dark");
}

}  // namespace orvanta::webkit_backend
