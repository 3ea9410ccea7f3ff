#pragma once
// The menus that this backend's windows show: each window's menu bar, and popups, run until they
// close. A chosen item that stands for a system action does it; any other is reported with the
// window's label and the item's id. Main thread only.

#include <windows.h>

#include <functional>
#include <map>
#include <optional>
#include <string>

#include "bridge/commands/answer_shape.h"
#include "menu/menu_item.h"
#include "platform/engine/webview2/menu_rendering.h"
#include "support/result.h"

namespace orvanta::windows_backend {

// A point of the client area from the portable position, held to the range of Win32 coordinates.
POINT client_point(const PhysicalPosition& position);

class WindowMenus {
 public:
  using Activated = std::function<void(const std::string& label, const std::string& item_id)>;

  // `quit` is what the Quit item does.
  explicit WindowMenus(std::function<void()> quit) : quit_(std::move(quit)) {}
  WindowMenus(const WindowMenus&) = delete;
  WindowMenus& operator=(const WindowMenus&) = delete;

  void on_activated(Activated handler) { activated_ = std::move(handler); }

  // Draws the menu as the window's menu bar in place of the one it had.
  Result<void> set_window_menu(const std::string& label, HWND window, const MenuNode& menu);
  // Opens the menu at the point of the window's client area (physical pixels), or at the pointer,
  // and returns once it has closed and the chosen item, if any, has been carried out.
  Result<void> popup(const std::string& label, HWND window, const MenuNode& menu,
                     std::optional<POINT> at);

  // For the window's WM_COMMAND: whether the message was a choice from its menu bar, which is then
  // carried out.
  bool handle_command(HWND window, WPARAM wparam, LPARAM lparam);
  // The window is going: the menu bar goes with it, the bitmaps it drew with go here.
  void forget(HWND window);

 private:
  void carry_out(std::string label, HWND window, MenuCommand command);

  struct Bar {
    std::string label;
    HMENU menu;  // the window destroys it with itself
    RenderedMenu rendering;
  };

  std::function<void()> quit_;
  Activated activated_;
  std::map<HWND, Bar> bars_;
};

}  // namespace orvanta::windows_backend
