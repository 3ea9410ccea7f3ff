#pragma once
// The window takes over files dragged in from other programs: the web view stops being a drop
// target, the window becomes one for file lists, and each drag is reported as the seam's drag
// events with the files' local paths and the pointer's place in the page (physical pixels). The
// page's own drop handling never sees these files.

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace orvanta::webkit_backend {

class FileDrops {
 public:
  FileDrops(GtkWindow* window, WebKitWebView* view, std::string label,
            std::function<void(const platform::WindowEvent&)> on_event);
  ~FileDrops();
  FileDrops(const FileDrops&) = delete;
  FileDrops& operator=(const FileDrops&) = delete;

 private:
  enum class Waiting { Nothing, Entering, Dropping };

  static gboolean on_motion(GtkWidget* widget, GdkDragContext* context, gint x, gint y, guint time, gpointer self);
  static void on_leave(GtkWidget* widget, GdkDragContext* context, guint time, gpointer self);
  static gboolean on_drop(GtkWidget* widget, GdkDragContext* context, gint x, gint y, guint time, gpointer self);
  static void on_data(GtkWidget* widget, GdkDragContext* context, gint x, gint y, GtkSelectionData* data,
                      guint info, guint time, gpointer self);
  static gboolean leave_if_no_drop(gpointer self);

  void place(gint x, gint y);
  void emit(platform::WindowEvent::Kind kind, std::vector<std::string> paths = {});

  GtkWindow* window_;
  WebKitWebView* view_;
  std::string label_;
  std::function<void(const platform::WindowEvent&)> on_event_;
  bool inside_ = false;
  bool leaving_ = false;
  guint leave_source_ = 0;
  Waiting waiting_ = Waiting::Nothing;
  int x_ = 0;  // the pointer in the page, physical
  int y_ = 0;
};

}  // namespace orvanta::webkit_backend
