/*
 * Fills a window report from what GTK and GDK say at the moment of the call, running just the
 * parts that the query names. `report_window` reads the window's scale factor once, and the
 * helpers write their fields into the same report. A window that is not realised or not mapped
 * still gets one, with its state left at the defaults or its bounds taken from GTK's position and
 * size for it. Monitors are converted with their own scale factor, not the window's.
 */
#include "platform/engine/webkitgtk/window/window_report.h"

#include "platform/engine/webkitgtk/window/window_setup.h"

namespace orvanta::webkit_backend {
namespace {

PhysicalPosition physical_position(int x, int y, int scale) {
  // Widened before multiplying, so the product cannot overflow an int.
  return {std::int64_t{x} * scale, std::int64_t{y} * scale};
}

PhysicalSize physical_size(int width, int height, int scale) {
  return {std::int64_t{width} * scale, std::int64_t{height} * scale};
}

void add_state(GtkWindow* window, platform::WindowReport& report) {
  GdkWindow* surface = gtk_widget_get_window(GTK_WIDGET(window));
  // There is no GdkWindow before the window is realised, so the flags keep the report's defaults.
  if (!surface) return;
  const GdkWindowState state = gdk_window_get_state(surface);
  report.maximized = (state & GDK_WINDOW_STATE_MAXIMIZED) != 0;
  report.minimized = (state & GDK_WINDOW_STATE_ICONIFIED) != 0;
  report.fullscreen = (state & GDK_WINDOW_STATE_FULLSCREEN) != 0;
  report.always_on_top = (state & GDK_WINDOW_STATE_ABOVE) != 0;
}

void add_bounds(GtkWindow* window, GtkWidget* client, int scale, platform::WindowReport& report) {
  int width = 0;
  int height = 0;
  gtk_window_get_size(window, &width, &height);
  // The client area's own size once it has one; until then the window's.
  int left = 0;
  int top = 0;
  // GTK gives a widget a width of 1 until it is laid out, so a larger one means a real size.
  if (client && gtk_widget_get_allocated_width(client) > 1) {
    gtk_widget_translate_coordinates(client, GTK_WIDGET(window), 0, 0, &left, &top);
    width = gtk_widget_get_allocated_width(client);
    height = gtk_widget_get_allocated_height(client);
  }
  report.inner_size = physical_size(width, height, scale);
  GdkWindow* surface = gtk_widget_get_window(GTK_WIDGET(window));
  if (!surface || !gtk_widget_get_mapped(GTK_WIDGET(window))) {
    // Not on screen: where and how large it will be when shown.
    int x = 0;
    int y = 0;
    gtk_window_get_position(window, &x, &y);
    // With no frame to measure, outer and inner bounds are the same here.
    report.outer_position = report.inner_position = physical_position(x, y, scale);
    report.outer_size = report.inner_size;
    return;
  }
  GdkRectangle frame{};
  gdk_window_get_frame_extents(surface, &frame);
  report.outer_position = physical_position(frame.x, frame.y, scale);
  report.outer_size = physical_size(frame.width, frame.height, scale);
  int x = 0;
  int y = 0;
  gdk_window_get_origin(surface, &x, &y);
  // The origin is that of the GdkWindow; left and top add the way to the client area. With origin
  // y 40, a menu bar 30 high and scale 2, y is (40 + 30) * 2 = 140.
  report.inner_position = physical_position(x + left, y + top, scale);
}

void add_status(GtkWindow* window, const WindowAllowances& allowed, platform::WindowReport& report) {
  const gchar* title = gtk_window_get_title(window);
  // GTK returns null for a window that was never given a title; that is reported as an empty one.
  report.title = title ? title : "";
  report.focused = gtk_window_is_active(window);
  report.visible = gtk_widget_get_visible(GTK_WIDGET(window));
  report.enabled = gtk_widget_get_sensitive(GTK_WIDGET(window));
  report.decorated = gtk_window_get_decorated(window);
  report.resizable = gtk_window_get_resizable(window);
  report.maximizable = allowed.maximizable;
  report.minimizable = allowed.minimizable;
  // Both must agree: the definition allowed closing and GTK still has the window as deletable.
  report.closable = allowed.closable && gtk_window_get_deletable(window);
  // A forced theme wins; otherwise GTK's settings decide.
  report.theme = allowed.forced_theme ? *allowed.forced_theme : dark_theme_in_use() ? Theme::Dark : Theme::Light;
}

void add_monitors(GtkWindow* window, int scale, platform::WindowReport& report) {
  GdkDisplay* display = gtk_widget_get_display(GTK_WIDGET(window));
  GdkWindow* surface = gtk_widget_get_window(GTK_WIDGET(window));
  GdkMonitor* current = surface ? gdk_display_get_monitor_at_window(display, surface) : nullptr;
  GdkMonitor* primary = gdk_display_get_primary_monitor(display);
  const int count = gdk_display_get_n_monitors(display);
  for (int index = 0; index < count; ++index) {
    GdkMonitor* monitor = gdk_display_get_monitor(display, index);
    if (!monitor) continue;
    const int monitor_scale = gdk_monitor_get_scale_factor(monitor);
    GdkRectangle geometry{};
    GdkRectangle workarea{};
    gdk_monitor_get_geometry(monitor, &geometry);
    gdk_monitor_get_workarea(monitor, &workarea);
    MonitorInfo info;
    if (const char* model = gdk_monitor_get_model(monitor)) info.name = model;
    info.size = physical_size(geometry.width, geometry.height, monitor_scale);
    info.position = physical_position(geometry.x, geometry.y, monitor_scale);
    info.work_area_size = physical_size(workarea.width, workarea.height, monitor_scale);
    info.work_area_position = physical_position(workarea.x, workarea.y, monitor_scale);
    info.scale_factor = monitor_scale;
    // Positions in the report's own list, taken before the push: a monitor skipped above would put
    // `index` out of step with it.
    if (monitor == current) report.current_monitor = report.monitors.size();
    if (monitor == primary) report.primary_monitor = report.monitors.size();
    report.monitors.push_back(std::move(info));
  }
  // X servers without RandR outputs name no primary monitor; the first one is it then.
  if (!report.primary_monitor && !report.monitors.empty()) report.primary_monitor = 0;
  // Comes after the primary's fallback because it copies the result: with no GdkWindow to locate,
  // the current monitor becomes the primary one.
  if (!report.current_monitor && !report.monitors.empty()) report.current_monitor = report.primary_monitor;
  if (GdkSeat* seat = gdk_display_get_default_seat(display)) {
    if (GdkDevice* pointer = gdk_seat_get_pointer(seat)) {
      int x = 0;
      int y = 0;
      gdk_device_get_position(pointer, nullptr, &x, &y);
      report.cursor = physical_position(x, y, scale);
    }
  }
}

}  // namespace

platform::WindowReport report_window(GtkWindow* window, GtkWidget* client, const WindowAllowances& allowed,
                                     platform::WindowQuery query) {
  platform::WindowReport report;
  const int scale = gtk_widget_get_scale_factor(GTK_WIDGET(window));
  report.scale_factor = scale;
  // A status query needs the state flags as well, which `add_status` does not fill.
  if (query.state || query.status) add_state(window, report);
  if (query.content || query.bounds) add_bounds(window, client, scale, report);
  if (query.status) add_status(window, allowed, report);
  if (query.monitors) add_monitors(window, scale, report);
  return report;
}

}  // namespace orvanta::webkit_backend
