#include "platform/engine/webview2/window_menus.h"

#include <algorithm>
#include <cstdint>

#include "platform/engine/webview2/menu_actions.h"
#include "platform/os/win32/system_error_text.h"

namespace orvanta::windows_backend {

POINT client_point(const PhysicalPosition& position) {
  const auto held = [](std::int64_t value) {
    return static_cast<LONG>(std::clamp<std::int64_t>(value, INT32_MIN, INT32_MAX));
  };
  return POINT{held(position.x), held(position.y)};
}

Result<void> WindowMenus::set_window_menu(const std::string& label, HWND window, const MenuNode& menu) {
  if (!IsWindow(window)) return make_error("window not found");
  auto rendered = RenderedMenu::render(menu, MenuStyle::Bar);
  if (!rendered) return make_error(rendered.error());
  const HMENU shown = GetMenu(window);
  const HMENU handle = rendered->handle();
  if (!SetMenu(window, handle)) {
    return make_error("the menu bar could not be set: " + os_error_text(GetLastError()));
  }
  DrawMenuBar(window);
  rendered->give_up_menu();
  Bar bar{label, handle, std::move(rendered).value()};
  if (auto previous = bars_.find(window); previous != bars_.end()) {
    // The window no longer holds the menu it showed, so it is ours to destroy. A window that went
    // without a word took its menu along; a new one of the same handle shows none of ours.
    if (shown && shown == previous->second.menu) DestroyMenu(shown);
    previous->second = std::move(bar);
  } else {
    bars_.emplace(window, std::move(bar));
  }
  return {};
}

Result<void> WindowMenus::popup(const std::string& label, HWND window, const MenuNode& menu,
                                std::optional<POINT> at) {
  if (!IsWindow(window)) return make_error("window not found");
  auto rendered = RenderedMenu::render(menu, MenuStyle::Popup);
  if (!rendered) return make_error(rendered.error());
  POINT point{};
  if (at) {
    point = *at;
    ClientToScreen(window, &point);
  } else {
    GetCursorPos(&point);
  }
  // A popup closes when the user clicks elsewhere only if its window is in the foreground, and the
  // message after it lets the window see that the menu loop ended.
  SetForegroundWindow(window);
  const UINT chosen = static_cast<UINT>(TrackPopupMenuEx(
      rendered->handle(), TPM_RETURNCMD | TPM_NONOTIFY | TPM_RIGHTBUTTON, point.x, point.y, window, nullptr));
  PostMessageW(window, WM_NULL, 0, 0);
  if (const MenuCommand* command = rendered->command(chosen)) carry_out(label, window, *command);
  return {};
}

bool WindowMenus::handle_command(HWND window, WPARAM wparam, LPARAM lparam) {
  // Menus send 0 in the high word and no control; accelerators send 1, controls their window.
  if (lparam != 0 || HIWORD(wparam) != 0) return false;
  const auto bar = bars_.find(window);
  if (bar == bars_.end()) return false;
  const MenuCommand* command = bar->second.rendering.command(LOWORD(wparam));
  if (!command) return false;
  // Copies: whoever hears of the choice may set a new menu bar, which replaces this rendering.
  carry_out(bar->second.label, window, *command);
  return true;
}

void WindowMenus::forget(HWND window) {
  const auto bar = bars_.find(window);
  if (bar == bars_.end()) return;
  // Taken off a window that is still there, the menu is ours to destroy.
  if (IsWindow(window) && GetMenu(window) == bar->second.menu) {
    SetMenu(window, nullptr);
    DestroyMenu(bar->second.menu);
  }
  bars_.erase(bar);
}

void WindowMenus::carry_out(std::string label, HWND window, MenuCommand command) {
  if (command.kind == MenuKind::Predefined) return perform_predefined(window, command.action, quit_);
  if (activated_) activated_(label, command.item_id);
}

}  // namespace orvanta::windows_backend
