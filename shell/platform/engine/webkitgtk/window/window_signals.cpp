#include "platform/engine/webkitgtk/window/window_signals.h"

#include "platform/engine/webkitgtk/window/window_setup.h"

namespace orvanta::webkit_backend {

using Kind = platform::WindowEvent::Kind;

WindowSignals::WindowSignals(GtkWindow* window, GtkWidget* client, std::string label, WindowSignalHandlers handlers)
    : window_(window),
      client_(client),
      label_(std::move(label)),
      handlers_(std::move(handlers)),
      last_dark_(dark_theme_in_use()) {
  if (client_) g_signal_connect(client_, "size-allocate", G_CALLBACK(on_client_allocated), this);
  g_signal_connect(window_, "configure-event", G_CALLBACK(on_configure), this);
  g_signal_connect(window_, "focus-in-event", G_CALLBACK(on_focus_in), this);
  g_signal_connect(window_, "focus-out-event", G_CALLBACK(on_focus_out), this);
  g_signal_connect(window_, "notify::scale-factor", G_CALLBACK(on_scale), this);
  g_signal_connect(window_, "delete-event", G_CALLBACK(on_delete), this);
  g_signal_connect(window_, "destroy", G_CALLBACK(on_destroy), this);
  GtkSettings* settings = gtk_settings_get_default();
  g_signal_connect(settings, "notify::gtk-application-prefer-dark-theme", G_CALLBACK(on_theme), this);
  g_signal_connect(settings, "notify::gtk-theme-name", G_CALLBACK(on_theme), this);
}

WindowSignals::~WindowSignals() {
  if (client_) g_signal_handlers_disconnect_by_data(client_, this);
  g_signal_handlers_disconnect_by_data(window_, this);
  g_signal_handlers_disconnect_by_data(gtk_settings_get_default(), this);
}

platform::WindowEvent WindowSignals::event(Kind kind) const {
  platform::WindowEvent event;
  event.label = label_;
  event.kind = kind;
  return event;
}

void WindowSignals::emit(platform::WindowEvent event) const {
  if (handlers_.on_event) handlers_.on_event(event);
}

void WindowSignals::client_sized(int width, int height) {
  const std::pair<int, int> size{width, height};
  if (last_size_ == size) return;
  last_size_ = size;
  const int scale = gtk_widget_get_scale_factor(GTK_WIDGET(window_));
  platform::WindowEvent resized = event(Kind::Resized);
  resized.width = static_cast<unsigned>(width * scale);
  resized.height = static_cast<unsigned>(height * scale);
  emit(std::move(resized));
}

void WindowSignals::on_client_allocated(GtkWidget*, GdkRectangle* area, gpointer data) {
  static_cast<WindowSignals*>(data)->client_sized(area->width, area->height);
}

gboolean WindowSignals::on_configure(GtkWidget* widget, GdkEventConfigure* configure, gpointer data) {
  auto* self = static_cast<WindowSignals*>(data);
  const int scale = gtk_widget_get_scale_factor(widget);
  if (!self->client_) self->client_sized(configure->width, configure->height);
  // The frame's origin, as the window manager placed it.
  std::pair<int, int> position{};
  gtk_window_get_position(self->window_, &position.first, &position.second);
  if (self->last_position_ != position) {
    self->last_position_ = position;
    platform::WindowEvent moved = self->event(Kind::Moved);
    moved.x = position.first * scale;
    moved.y = position.second * scale;
    self->emit(std::move(moved));
  }
  return FALSE;
}

gboolean WindowSignals::on_focus_in(GtkWidget*, GdkEvent*, gpointer data) {
  auto* self = static_cast<WindowSignals*>(data);
  self->emit(self->event(Kind::Focused));
  return FALSE;
}

gboolean WindowSignals::on_focus_out(GtkWidget*, GdkEvent*, gpointer data) {
  auto* self = static_cast<WindowSignals*>(data);
  self->emit(self->event(Kind::Blurred));
  return FALSE;
}

void WindowSignals::on_scale(GObject*, GParamSpec*, gpointer data) {
  auto* self = static_cast<WindowSignals*>(data);
  const int scale = gtk_widget_get_scale_factor(GTK_WIDGET(self->window_));
  int width = 0;
  int height = 0;
  if (self->client_) {
    width = gtk_widget_get_allocated_width(self->client_);
    height = gtk_widget_get_allocated_height(self->client_);
  } else {
    gtk_window_get_size(self->window_, &width, &height);
  }
  platform::WindowEvent changed = self->event(Kind::ScaleChanged);
  changed.scale_factor = scale;
  changed.width = static_cast<unsigned>(width * scale);
  changed.height = static_cast<unsigned>(height * scale);
  self->emit(std::move(changed));
}

void WindowSignals::on_theme(GObject*, GParamSpec*, gpointer data) {
  auto* self = static_cast<WindowSignals*>(data);
  const bool dark = dark_theme_in_use();
  // The theme's name and the preference change together at times; one change is one event.
  if (dark == self->last_dark_) return;
  self->last_dark_ = dark;
  platform::WindowEvent changed = self->event(Kind::ThemeChanged);
  changed.dark = dark;
  self->emit(std::move(changed));
}

gboolean WindowSignals::on_delete(GtkWidget*, GdkEvent*, gpointer data) {
  auto* self = static_cast<WindowSignals*>(data);
  const bool keep_open = self->handlers_.on_close_requested && self->handlers_.on_close_requested();
  return keep_open ? TRUE : FALSE;
}

void WindowSignals::on_destroy(GtkWidget*, gpointer data) {
  auto* self = static_cast<WindowSignals*>(data);
  if (self->handlers_.on_destroyed) self->handlers_.on_destroyed();
}

}  // namespace orvanta::webkit_backend
