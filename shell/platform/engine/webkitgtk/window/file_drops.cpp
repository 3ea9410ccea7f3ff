/*
 * Turns GTK's drag signals into DragEntered, DragOver, Dropped and DragLeft events. The first
 * motion asks for the file list, and its arrival in on_data reports the entry; later motions
 * report the position alone. A drop asks for the list again, and that answer reports the drop and
 * finishes the drag. on_data learns which request it answers only from waiting_, so each request
 * sets it first.
 */
#include "platform/engine/webkitgtk/window/file_drops.h"

namespace orvanta::webkit_backend {
namespace {

// GtkTargetEntry holds a plain char pointer, so the name is a writable array, static so that it
// outlives the call.
GtkTargetEntry file_list_target() {
  static char name[] = "text/uri-list";
  return {name, 0, 0};
}

GdkAtom file_list_atom() { return gdk_atom_intern_static_string("text/uri-list"); }

// Local files only: other URIs in the list have no path to report.
std::vector<std::string> local_paths(GtkSelectionData* data) {
  std::vector<std::string> paths;
  // Null when the data holds no URIs; the loop then ends at once, g_strfreev accepts null, and the
  // result is empty.
  gchar** uris = gtk_selection_data_get_uris(data);
  for (gchar** uri = uris; uri && *uri; ++uri) {
    if (gchar* path = g_filename_from_uri(*uri, nullptr, nullptr)) {
      paths.emplace_back(path);
      g_free(path);
    }
  }
  g_strfreev(uris);
  return paths;
}

}  // namespace

using Kind = platform::WindowEvent::Kind;

FileDrops::FileDrops(GtkWindow* window, WebKitWebView* view, std::string label,
                     std::function<void(const platform::WindowEvent&)> on_event)
    : window_(window), view_(view), label_(std::move(label)), on_event_(std::move(on_event)) {
  // GTK offers a drag to the innermost drop target first, so the view would otherwise take it
  // before the window.
  if (view_) gtk_drag_dest_unset(GTK_WIDGET(view_));
  const GtkTargetEntry target = file_list_target();
  // No GTK defaults are asked for, so the handlers below must answer each motion, request the data
  // and finish the drop themselves.
  gtk_drag_dest_set(GTK_WIDGET(window_), GtkDestDefaults{}, &target, 1, GDK_ACTION_COPY);
  g_signal_connect(window_, "drag-motion", G_CALLBACK(on_motion), this);
  g_signal_connect(window_, "drag-leave", G_CALLBACK(on_leave), this);
  g_signal_connect(window_, "drag-drop", G_CALLBACK(on_drop), this);
  g_signal_connect(window_, "drag-data-received", G_CALLBACK(on_data), this);
}

FileDrops::~FileDrops() {
  // The idle source and the signal handlers hold a bare pointer to this object, so both must go
  // before it does.
  if (leave_source_) g_source_remove(leave_source_);
  g_signal_handlers_disconnect_by_data(window_, this);
}

void FileDrops::place(gint x, gint y) {
  int page_x = x;
  int page_y = y;
  if (view_) gtk_widget_translate_coordinates(GTK_WIDGET(window_), GTK_WIDGET(view_), x, y, &page_x, &page_y);
  // GTK counts in logical pixels: at scale 2 the page point (10, 20) is stored as (20, 40).
  const int scale = gtk_widget_get_scale_factor(GTK_WIDGET(window_));
  x_ = page_x * scale;
  y_ = page_y * scale;
}

void FileDrops::emit(Kind kind, std::vector<std::string> paths) {
  platform::WindowEvent event;
  event.label = label_;
  event.kind = kind;
  if (kind != Kind::DragLeft) {
    event.x = x_;
    event.y = y_;
  }
  event.paths = std::move(paths);
  if (on_event_) on_event_(event);
}

gboolean FileDrops::on_motion(GtkWidget* widget, GdkDragContext* context, gint x, gint y, guint time,
                              gpointer data) {
  auto* self = static_cast<FileDrops*>(data);
  // FALSE tells GTK that this is no drop site, so a drag without a file list changes no state.
  if (gtk_drag_dest_find_target(widget, context, nullptr) == GDK_NONE) return FALSE;
  self->place(x, y);
  self->leaving_ = false;
  if (!self->inside_) {
    // The paths come with the drag's data, asked for once on the way in.
    self->inside_ = true;
    self->waiting_ = Waiting::Entering;
    gtk_drag_get_data(widget, context, file_list_atom(), time);
  } else if (self->waiting_ == Waiting::Nothing) {
    // Motions stay silent while the list is awaited, so DragOver cannot come before DragEntered;
    // the entry then carries the latest position.
    self->emit(Kind::DragOver);
  }
  gdk_drag_status(context, GDK_ACTION_COPY, time);
  return TRUE;
}

// GTK leaves the window around a drop too: a leave counts only once the main loop has seen no
// drop follow it, and none while a drop's files are on their way.
void FileDrops::on_leave(GtkWidget*, GdkDragContext*, guint, gpointer data) {
  auto* self = static_cast<FileDrops*>(data);
  if (!self->inside_ || self->waiting_ == Waiting::Dropping) return;
  self->leaving_ = true;
  if (!self->leave_source_) self->leave_source_ = g_idle_add(leave_if_no_drop, self);
}

gboolean FileDrops::leave_if_no_drop(gpointer data) {
  auto* self = static_cast<FileDrops*>(data);
  // The source ends with this call, so its id is cleared to keep the destructor from removing it
  // again.
  self->leave_source_ = 0;
  if (self->leaving_) {
    self->leaving_ = false;
    self->inside_ = false;
    // A file list still on its way from the entry is ignored when it comes, so no DragEntered
    // follows this DragLeft.
    self->waiting_ = Waiting::Nothing;
    self->emit(Kind::DragLeft);
  }
  return G_SOURCE_REMOVE;
}

gboolean FileDrops::on_drop(GtkWidget* widget, GdkDragContext* context, gint x, gint y, guint time,
                            gpointer data) {
  auto* self = static_cast<FileDrops*>(data);
  self->leaving_ = false;
  self->inside_ = true;
  self->place(x, y);
  self->waiting_ = Waiting::Dropping;
  gtk_drag_get_data(widget, context, file_list_atom(), time);
  return TRUE;
}

void FileDrops::on_data(GtkWidget*, GdkDragContext* context, gint, gint, GtkSelectionData* selection, guint,
                        guint time, gpointer data) {
  auto* self = static_cast<FileDrops*>(data);
  const Waiting waiting = self->waiting_;
  self->waiting_ = Waiting::Nothing;
  if (waiting == Waiting::Entering) {
    self->emit(Kind::DragEntered, local_paths(selection));
  } else if (waiting == Waiting::Dropping) {
    self->inside_ = false;
    self->emit(Kind::Dropped, local_paths(selection));
    // The FALSE tells the source not to delete its data: this is a copy, not a move.
    gtk_drag_finish(context, TRUE, FALSE, time);
  }
}

}  // namespace orvanta::webkit_backend
