#pragma once
// One of the program's GTK windows: a GtkWindow holding a column of an optional menu bar above
// the web view, built from a window definition, with its events, menus, reports and inspector.
// Loop thread only.

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "context/window_definition.h"
#include "menu/menu_item.h"
#include "platform/engine/webkitgtk/window/file_drops.h"
#include "platform/engine/webkitgtk/window/menu_rendering.h"
#include "platform/engine/webkitgtk/window/window_report.h"
#include "platform/engine/webkitgtk/window/window_setup.h"
#include "platform/engine/webkitgtk/window/window_signals.h"
#include "platform/platform.h"
#include "support/result.h"

namespace orvanta::webkit_backend {

struct ShellWindowHandlers {
  std::function<void(const platform::WindowEvent&)> on_event;
  std::function<bool()> on_close_requested;  // true keeps the window open
  std::function<void()> on_destroyed;         // the GtkWindow is gone; the object may go now
  std::function<void(const std::string& item_id)> on_menu_item;
  std::function<void()> on_quit;              // a predefined Quit item was chosen
};

class ShellWindow {
 public:
  // Builds the window around the web view (taking a reference to it) and applies the definition;
  // the window is not shown yet.
  static std::unique_ptr<ShellWindow> create(const WindowDefinition& definition, WebKitWebView* view,
                                             const WindowSurroundings& surroundings, ShellWindowHandlers handlers);
  ~ShellWindow();
  ShellWindow(const ShellWindow&) = delete;
  ShellWindow& operator=(const ShellWindow&) = delete;

  // Shows the window as its definition says (it may stay hidden).
  void show();

  const std::string& label() const { return label_; }
  GtkWindow* window() const { return window_; }
  WebKitWebView* view() const { return view_; }
  bool destroyed() const { return destroyed_; }

  platform::WindowReport report(platform::WindowQuery query) const;
  void set_maximized(bool maximized);
  Result<void> toggle_devtools();

  // Replaces the window's menu bar with one drawn from the menu.
  Result<void> set_menu_bar(const MenuNode& menu);
  // Opens the menu at the point of the client area (physical pixels) or at the pointer; `closed`
  // runs once the menu has gone, after the choice made in it (if any) was reported.
  Result<void> popup(const MenuNode& menu, std::optional<PhysicalPosition> at, std::function<void()> closed);

 private:
  ShellWindow(const WindowDefinition& definition, WebKitWebView* view, ShellWindowHandlers handlers);
  // Popups still open go with their window, and their callers hear that they closed.
  void close_popups();

  std::string label_;
  WindowDefinition definition_;
  ShellWindowHandlers handlers_;
  GtkWindow* window_ = nullptr;  // a reference of ours, so the pointer outlives the window's end
  WebKitWebView* view_ = nullptr;
  GtkWidget* column_ = nullptr;
  GtkWidget* menu_bar_ = nullptr;  // a reference of ours while it is the window's
  GtkAccelGroup* accelerators_ = nullptr;
  std::shared_ptr<MenuChoices> choices_;
  std::unique_ptr<WindowSignals> signals_;
  std::unique_ptr<FileDrops> drops_;
  std::vector<GtkWidget*> popups_;  // open now; each goes from the list when it is destroyed
  bool destroyed_ = false;
};

}  // namespace orvanta::webkit_backend
