/*
 * Builds a GTK window around a web view and ties its menus, popups, signals and file drops to one
 * set of handlers. The constructor lays out the widgets; `create` then applies the definition and
 * connects the signals, whose handlers capture the raw object pointer. GTK can destroy the window
 * before the object goes: `destroyed_` records that, and showing, maximizing, the inspector and
 * the menus check it first. A popup ends in an idle call that holds nothing of the object, so
 * `closed` can still run after the window has gone.
 */
#include "platform/engine/webkitgtk/window/shell_window.h"

#include "platform/engine/webkitgtk/window/predefined_actions.h"
#include "platform/engine/webkitgtk/window/web_inspector.h"

namespace orvanta::webkit_backend {
namespace {

// What a popup hands on when it closes: the choice made in it is reported from an idle call queued
// when the item was activated, so `closed` is queued behind it.
struct PopupClosing {
  std::function<void()> closed;
  GtkWidget* menu = nullptr;
};

// Only queues the work, because GTK is still handling the menu here; idle calls of equal priority
// run in the order they were queued. The idle call owns `closing` and deletes it.
void on_popup_deactivated(GtkMenuShell*, gpointer data) {
  g_idle_add(
      [](gpointer closing_data) -> gboolean {
        auto* closing = static_cast<PopupClosing*>(closing_data);
        if (closing->closed) closing->closed();
        gtk_widget_destroy(closing->menu);
        g_object_unref(closing->menu);
        delete closing;
        return G_SOURCE_REMOVE;
      },
      data);
}

}  // namespace

ShellWindow::ShellWindow(const WindowDefinition& definition, WebKitWebView* view, ShellWindowHandlers handlers)
    : label_(definition.label), definition_(definition), handlers_(std::move(handlers)) {
  window_ = GTK_WINDOW(gtk_window_new(GTK_WINDOW_TOPLEVEL));
  g_object_ref(window_);
  view_ = view;
  // Takes over a floating reference or adds one, so the view stays valid after the window's
  // widgets are destroyed.
  if (view_) g_object_ref_sink(view_);
  column_ = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
  gtk_container_add(GTK_CONTAINER(window_), column_);
  // Packed from the end, so a menu bar packed from the start later lands above it.
  if (view_) gtk_box_pack_end(GTK_BOX(column_), GTK_WIDGET(view_), TRUE, TRUE, 0);
  accelerators_ = gtk_accel_group_new();
  gtk_window_add_accel_group(window_, accelerators_);
  choices_ = std::make_shared<MenuChoices>();
  // Both callbacks capture `this`, while `choices_` is shared with the menu rendering and may
  // outlive the window, which is why the destructor empties them.
  choices_->on_item = [this](const std::string& id) {
    if (!destroyed_ && handlers_.on_menu_item) handlers_.on_menu_item(id);
  };
  choices_->on_predefined = [this](PredefinedAction action) {
    if (!destroyed_) perform_predefined(window_, view_, action, handlers_.on_quit);
  };
}

std::unique_ptr<ShellWindow> ShellWindow::create(const WindowDefinition& definition, WebKitWebView* view,
                                                 const WindowSurroundings& surroundings,
                                                 ShellWindowHandlers handlers) {
  std::unique_ptr<ShellWindow> made(new ShellWindow(definition, view, std::move(handlers)));
  ShellWindow* self = made.get();
  WindowSignalHandlers signal_handlers;
  signal_handlers.on_event = [self](const platform::WindowEvent& event) {
    if (self->handlers_.on_event) self->handlers_.on_event(event);
  };
  signal_handlers.on_close_requested = [self] {
    // With no handler the answer is false, which lets the window close.
    return self->handlers_.on_close_requested && self->handlers_.on_close_requested();
  };
  signal_handlers.on_destroyed = [self] {
    // Set before anything else, so calls made from here on already find the window gone. The
    // owner's handler comes last, since it may delete this object.
    self->destroyed_ = true;
    self->close_popups();
    self->drops_.reset();
    if (self->handlers_.on_destroyed) self->handlers_.on_destroyed();
  };
  // Needs the column already in place, since the size of a window that may not be resized is
  // requested on the window's child. The signal handlers are connected afterwards, so they miss
  // what GTK emits during setup.
  apply_window_definition(self->window_, self->view_, definition, surroundings);
  self->signals_ = std::make_unique<WindowSignals>(
      self->window_, self->view_ ? GTK_WIDGET(self->view_) : nullptr, definition.label, std::move(signal_handlers));
  if (definition.drag_drop_enabled) {
    self->drops_ = std::make_unique<FileDrops>(self->window_, self->view_, definition.label,
                                               [self](const platform::WindowEvent& event) {
                                                 if (self->handlers_.on_event) self->handlers_.on_event(event);
                                               });
  }
  return made;
}

void ShellWindow::close_popups() {
  const std::vector<GtkWidget*> open = std::move(popups_);
  popups_.clear();
  for (GtkWidget* popup_menu : open) {
    // Matches by data, so it removes just the destroy handler, which holds `this`. The deactivate
    // handler holds a PopupClosing and stays, so `closed` is still queued.
    g_signal_handlers_disconnect_by_data(popup_menu, this);
    gtk_menu_shell_deactivate(GTK_MENU_SHELL(popup_menu));
  }
}

ShellWindow::~ShellWindow() {
  close_popups();
  // Choices still on their way find no window.
  choices_->on_item = nullptr;
  choices_->on_predefined = nullptr;
  drops_.reset();
  // Emptied before the window is destroyed: that runs the on_destroyed handler from `create`,
  // which must still find this object but no longer call its owner. `signals_` therefore goes only
  // afterwards.
  handlers_ = {};
  if (!destroyed_) gtk_widget_destroy(GTK_WIDGET(window_));
  signals_.reset();
  if (menu_bar_) g_object_unref(menu_bar_);
  g_object_unref(accelerators_);
  if (view_) g_object_unref(view_);
  g_object_unref(window_);
}

void ShellWindow::show() {
  if (!destroyed_) show_as_defined(window_, view_, definition_);
}

platform::WindowReport ShellWindow::report(platform::WindowQuery query) const {
  WindowAllowances allowed;
  allowed.maximizable = definition_.maximizable;
  allowed.minimizable = definition_.minimizable;
  allowed.closable = definition_.closable;
  allowed.forced_theme = definition_.theme;
  return report_window(window_, view_ ? GTK_WIDGET(view_) : nullptr, allowed, query);
}

void ShellWindow::set_maximized(bool maximized) {
  if (destroyed_) return;
  if (maximized) {
    gtk_window_maximize(window_);
  } else {
    gtk_window_unmaximize(window_);
  }
}

Result<void> ShellWindow::toggle_devtools() {
  if (destroyed_) return make_error("window not found");
  return toggle_web_inspector(view_);
}

Result<void> ShellWindow::set_menu_bar(const MenuNode& menu) {
  if (destroyed_) return make_error("window not found");
  // Drawn before the old bar is touched, so a failure leaves the window with the menu it had.
  auto bar = render_menu(menu, MenuStyle::Bar, accelerators_, choices_);
  if (!bar) return make_error(bar.error());
  if (menu_bar_) {
    gtk_widget_destroy(menu_bar_);
    g_object_unref(menu_bar_);
  }
  menu_bar_ = *bar;
  gtk_box_pack_start(GTK_BOX(column_), menu_bar_, FALSE, FALSE, 0);
  // Shows the bar alone; a hidden window stays hidden.
  gtk_widget_show_all(menu_bar_);
  return {};
}

Result<void> ShellWindow::popup(const MenuNode& menu, std::optional<PhysicalPosition> at,
                                std::function<void()> closed) {
  if (destroyed_) return make_error("window not found");
  GdkWindow* anchor = gtk_widget_get_window(GTK_WIDGET(window_));
  // Setup realises the window before it is shown, so having a GdkWindow is not enough: it must be
  // mapped too.
  if (!anchor || !gtk_widget_get_mapped(GTK_WIDGET(window_))) return make_error("the window is not on screen");
  auto rendered = render_menu(menu, MenuStyle::Popup, nullptr, choices_);
  if (!rendered) return make_error(rendered.error());
  GtkWidget* popup_menu = *rendered;
  gtk_menu_attach_to_widget(GTK_MENU(popup_menu), GTK_WIDGET(window_), nullptr);
  gtk_widget_show_all(popup_menu);
  // From here the deactivate signal leads to `closed`; the errors above return without calling it.
  auto* closing = new PopupClosing{std::move(closed), popup_menu};
  g_signal_connect(popup_menu, "deactivate", G_CALLBACK(on_popup_deactivated), closing);
  popups_.push_back(popup_menu);
  g_signal_connect(popup_menu, "destroy", G_CALLBACK(+[](GtkWidget* gone, gpointer data) {
                     auto& open = static_cast<ShellWindow*>(data)->popups_;
                     std::erase(open, gone);
                   }),
                   this);
  const int scale = gtk_widget_get_scale_factor(GTK_WIDGET(window_));
  GdkRectangle point{0, 0, 1, 1};
  if (at) {
    // The client area begins where the web view does, below the menu bar.
    int left = 0;
    int top = 0;
    if (view_) gtk_widget_translate_coordinates(GTK_WIDGET(view_), GTK_WIDGET(window_), 0, 0, &left, &top);
    // Physical pixels become logical ones before the offset is added: at scale 2, y = 200 below a
    // bar 30 high gives 30 + 100 = 130.
    point.x = left + static_cast<int>(at->x / scale);
    point.y = top + static_cast<int>(at->y / scale);
  } else {
    // Where the pointer is, which may lie outside the window.
    GdkDisplay* display = gtk_widget_get_display(GTK_WIDGET(window_));
    GdkDevice* pointer = gdk_seat_get_pointer(gdk_display_get_default_seat(display));
    int x = 0;
    int y = 0;
    gdk_device_get_position(pointer, nullptr, &x, &y);
    int origin_x = 0;
    int origin_y = 0;
    gdk_window_get_origin(anchor, &origin_x, &origin_y);
    // GDK gives the pointer in root coordinates, but the rectangle is relative to the anchor: a
    // pointer at x = 500 with the window at 620 gives -120.
    point.x = x - origin_x;
    point.y = y - origin_y;
  }
  // A page's request comes with no GTK event, and GTK grabs the pointer for a menu only for the
  // device and time of one: the pointer's, now.
  GdkEvent* trigger = gdk_event_new(GDK_KEY_PRESS);
  // gdk_event_free drops the event's reference to its window, so the event needs one of its own.
  trigger->key.window = GDK_WINDOW(g_object_ref(anchor));
  trigger->key.time = gtk_get_current_event_time();
  gdk_event_set_device(trigger, gdk_seat_get_keyboard(gdk_display_get_default_seat(gtk_widget_get_display(
                                    GTK_WIDGET(window_)))));
  gtk_menu_popup_at_rect(GTK_MENU(popup_menu), anchor, &point, GDK_GRAVITY_NORTH_WEST, GDK_GRAVITY_NORTH_WEST,
                         trigger);
  gdk_event_free(trigger);
  return {};
}

}  // namespace orvanta::webkit_backend
