/*
 * Carries out a chosen menu item in a single switch: editing commands run in the web view, window
 * actions call GTK on the window, and Quit calls the callback passed in. Maximize and Fullscreen
 * are toggles that read the current state first. Actions without a case do nothing.
 */
#include "platform/engine/webkitgtk/window/predefined_actions.h"

namespace orvanta::webkit_backend {
namespace {

// Without a web view the command is dropped.
void edit(WebKitWebView* view, const char* command) {
  if (view) webkit_web_view_execute_editing_command(view, command);
}

// A window that is not realised has no GdkWindow and so counts as not having the state; Fullscreen
// then asks for fullscreen.
bool has_state(GtkWindow* window, GdkWindowState flag) {
  GdkWindow* surface = gtk_widget_get_window(GTK_WIDGET(window));
  return surface && (gdk_window_get_state(surface) & flag) != 0;
}

}  // namespace

void perform_predefined(GtkWindow* window, WebKitWebView* view, PredefinedAction action,
                        const std::function<void()>& quit) {
  using enum PredefinedAction;
  switch (action) {
    case Copy:
      edit(view, WEBKIT_EDITING_COMMAND_COPY);
      break;
    case Cut:
      edit(view, WEBKIT_EDITING_COMMAND_CUT);
      break;
    case Paste:
      edit(view, WEBKIT_EDITING_COMMAND_PASTE);
      break;
    case SelectAll:
      edit(view, WEBKIT_EDITING_COMMAND_SELECT_ALL);
      break;
    case Undo:
      edit(view, WEBKIT_EDITING_COMMAND_UNDO);
      break;
    case Redo:
      edit(view, WEBKIT_EDITING_COMMAND_REDO);
      break;
    case Minimize:
      gtk_window_iconify(window);
      break;
    case Maximize:
      if (gtk_window_is_maximized(window)) {
        gtk_window_unmaximize(window);
      } else {
        gtk_window_maximize(window);
      }
      break;
    case Fullscreen:
      if (has_state(window, GDK_WINDOW_STATE_FULLSCREEN)) {
        gtk_window_unfullscreen(window);
      } else {
        gtk_window_fullscreen(window);
      }
      break;
    case Hide:
      gtk_widget_hide(GTK_WIDGET(window));
      break;
    case CloseWindow:
      // Goes through the window's delete event, so a close handler can still refuse;
      // gtk_widget_destroy would not ask.
      gtk_window_close(window);
      break;
    case Quit:
      if (quit) quit();
      break;
    default:
      // Not drawn on GTK (menu_item_label.h says which).
      break;
  }
}

}  // namespace orvanta::webkit_backend
