/*
 * Creates a Win32 window from a definition, passes its messages on to the owner's handlers and
 * reads its state back for reports. The object exists before its window: build creates the window,
 * and WM_NCCREATE stores the object pointer through which later messages are dispatched. Event
 * handlers run only while reporting_ is set, which build does last and WM_NCDESTROY or the
 * destructor undoes. Calls into events_ go through a local copy of the pointer, because a handler
 * may delete the object; code that goes on after such a handler checks alive_ first.
 */
#include "platform/engine/webview2/native_window.h"

#include <cmath>

#include "platform/engine/webview2/backdrop_effects.h"
#include "platform/engine/webview2/display_monitors.h"
#include "platform/engine/webview2/dpi_scale.h"
#include "platform/engine/webview2/frame_effects.h"
#include "platform/os/win32/system_error_text.h"
#include "platform/engine/webview2/system_theme.h"
#include "platform/engine/webview2/taskbar_button.h"
#include "platform/os/win32/wide_text.h"
#include "platform/engine/webview2/window_class.h"
#include "platform/engine/webview2/window_geometry.h"

namespace orvanta::windows_backend {
namespace {

PixelRect pixel_rect(const RECT& rect) { return PixelRect{rect.left, rect.top, rect.right, rect.bottom}; }

RECT window_rect(HWND window) {
  RECT rect{};
  GetWindowRect(window, &rect);
  return rect;
}

PixelSize client_rect_size(HWND window) {
  RECT rect{};
  GetClientRect(window, &rect);
  // A client rectangle starts at 0,0, so its right and bottom edges are the width and height.
  return PixelSize{rect.right, rect.bottom};
}

std::string window_title(HWND window) {
  // The buffer has one place more than the reported length, for the terminating null. The resize
  // then cuts it to the count really copied, which can be smaller than the length asked for.
  std::wstring title(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
  title.resize(static_cast<std::size_t>(GetWindowTextW(window, title.data(), static_cast<int>(title.size()))));
  return to_utf8(title);
}

bool close_enabled(HWND window) {
  const UINT state = GetMenuState(GetSystemMenu(window, FALSE), SC_CLOSE, MF_BYCOMMAND);
  // GetMenuState answers -1 when there is no such entry, and that counts as a close that is not
  // enabled.
  return state != static_cast<UINT>(-1) && !(state & (MF_GRAYED | MF_DISABLED));
}

MONITORINFO monitor_info(HMONITOR monitor) {
  MONITORINFO info{};
  // GetMonitorInfoW refuses a structure whose cbSize is not set beforehand.
  info.cbSize = sizeof info;
  GetMonitorInfoW(monitor, &info);
  return info;
}

// The window's place before it exists: the monitor under its position, or the primary one.
HMONITOR starting_monitor(const WindowDefinition& definition) {
  if (!definition.has_position()) {
    return MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY);
  }
  // The position is used before build converts it with to_physical, since the scale for that comes
  // from the very monitor looked up here.
  const POINT anchor{static_cast<LONG>(std::lround(*definition.x)),
                     static_cast<LONG>(std::lround(*definition.y))};
  return MonitorFromPoint(anchor, MONITOR_DEFAULTTONEAREST);
}

}  // namespace

Result<std::unique_ptr<NativeWindow>> NativeWindow::create(const WindowDefinition& definition,
                                                           const std::optional<WindowIcon>& icon,
                                                           NativeWindowEvents events, HWND owner) {
  UniqueIcon native_icon;
  if (icon) {
    auto made = create_window_icon(icon->rgba, icon->width, icon->height);
    if (!made) return make_error("the window icon could not be made: " + made.error());
    native_icon = std::move(*made);
  }
  // The constructor is private, so make_unique could not reach it.
  std::unique_ptr<NativeWindow> window(new NativeWindow(definition, std::move(native_icon), std::move(events)));
  // build fails only before or in CreateWindowExW, so a failure leaves no window, and the
  // unique_ptr deletes the object with its icon and brush.
  if (auto built = window->build(owner); !built) return make_error(built.error());
  return window;
}

NativeWindow::NativeWindow(const WindowDefinition& definition, UniqueIcon icon, NativeWindowEvents events)
    : definition_(definition), styles_(window_styles(definition)), icon_(std::move(icon)),
      events_(std::make_shared<NativeWindowEvents>(std::move(events))) {
  // Without a colour the brush stays empty, and WM_ERASEBKGND is left to the default handling.
  if (const auto& colour = definition.background_color) {
    background_.reset(CreateSolidBrush(RGB(colour->red, colour->green, colour->blue)));
  }
}

NativeWindow::~NativeWindow() {
  // The owner is letting go: nothing calls back into it while it does.
  reporting_ = false;
  // DestroyWindow sends WM_DESTROY and WM_NCDESTROY before it returns, so window_procedure still
  // works on this object here, while its members exist. It must run on the thread that made the
  // window.
  if (window_) DestroyWindow(window_);
}

// Registers the class, works out the outer rectangle, creates the window, then applies what needs
// a handle and shows it last. Messages sent meanwhile already reach handle_message and update the
// state, but call no event handler because reporting_ is still false.
Result<void> NativeWindow::build(HWND owner) {
  const std::string class_name = definition_.window_classname.value_or(kDefaultWindowClassName);
  if (auto registered = register_window_class(class_name, window_procedure); !registered) {
    return make_error(registered.error());
  }

  const HMONITOR monitor = starting_monitor(definition_);
  const MONITORINFO monitor_area = monitor_info(monitor);
  const unsigned dpi = monitor_dpi(monitor);
  const double scale = dpi_scale(dpi);
  const PixelSize outer = outer_size_for_client(initial_client_size(definition_, scale), styles_.style,
                                                styles_.ex_style, dpi);
  // Without a position Windows picks the place, as it does for any new window.
  PixelRect place{CW_USEDEFAULT, CW_USEDEFAULT, 0, 0};
  if (definition_.fullscreen) {
    place = pixel_rect(monitor_area.rcMonitor);
  } else if (definition_.has_position()) {
    const int left = to_physical(*definition_.x, scale);
    const int top = to_physical(*definition_.y, scale);
    place = PixelRect{left, top, left + outer.width, top + outer.height};
  } else if (definition_.center) {
    place = centered_in(outer, pixel_rect(monitor_area.rcWork));
  }
  // CW_USEDEFAULT in left marks a rectangle that holds no size, so the computed outer size is
  // used. Otherwise the rectangle's own size counts, which in full screen is the monitor's and not
  // the definition's.
  const int width = place.left == CW_USEDEFAULT ? outer.width : place.width();
  const int height = place.left == CW_USEDEFAULT ? outer.height : place.height();

  const std::wstring title = to_wide(definition_.title);
  const std::wstring wide_class = to_wide(class_name);
  // The last argument reaches WM_NCCREATE as lpCreateParams, where window_ is set before this call
  // returns. That is why the result is only tested and window_ is used from here on.
  const HWND made = CreateWindowExW(styles_.ex_style, wide_class.c_str(), title.c_str(), styles_.style,
                                    place.left, place.top, width, height, owner, nullptr,
                                    GetModuleHandleW(nullptr), this);
  if (!made) return make_error("the window could not be created: " + os_error_text(GetLastError()));
  // Stored without an event, as the value the first theme change is compared with.
  reported_.system_dark = system_prefers_dark();

  // WM_SETICON hands over no ownership, so icon_ has to live as long as the window shows it.
  if (icon_) {
    SendMessageW(window_, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon_.get()));
    SendMessageW(window_, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon_.get()));
  }
  if (!styles_.close_enabled) {
    // Greying this entry of the system menu also disables the title bar's close button;
    // close_enabled reads the same entry for reports.
    EnableMenuItem(GetSystemMenu(window_, FALSE), SC_CLOSE, MF_BYCOMMAND | MF_GRAYED);
  }
  if (definition_.content_protected && !SetWindowDisplayAffinity(window_, WDA_EXCLUDEFROMCAPTURE)) {
    // Systems before Windows 10 2004 black the window out in captures instead.
    SetWindowDisplayAffinity(window_, WDA_MONITOR);
  }
  // A full screen window has the monitor's rectangle, which the definition's client size would
  // undo.
  if (!definition_.fullscreen) fit_to_its_monitor();
  if (styles_.keep_at_bottom) {
    // Puts the window at the bottom once; WM_WINDOWPOSCHANGING keeps it there when its order is
    // about to change.
    SetWindowPos(window_, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  }

  // Needs system_dark, set above, and runs before ShowWindow so that the window does not first
  // appear without its effects.
  apply_frame_effects();

  ShowWindow(window_, first_show_command(definition_));
  // The shell adds a button when a window is first shown. Should the shell refuse to take it away,
  // the window still works: a button too many is no reason to fail it.
  if (definition_.skip_taskbar && definition_.visible) (void)remove_taskbar_button(window_);
  if (definition_.visible && definition_.focus && definition_.focusable) {
    SetForegroundWindow(window_);
    SetFocus(window_);
  }
  reporting_ = true;
  return {};
}

// The title bar's colours follow the window's theme (Windows darkens a window's frame only when
// asked, even in a dark system theme). A window without decorations has no frame to cast a
// shadow; the window manager draws one under a frame extended into it.
void NativeWindow::apply_frame_effects() {
  (void)use_dark_title_bar(window_, window_theme(definition_.theme, reported_.system_dark.value_or(false)) == Theme::Dark);
  // WS_CAPTION is two bits, WS_BORDER and WS_DLGFRAME. A window with only a border would pass a
  // test for nonzero, but counts as frameless here.
  const bool frameless = (styles_.style & WS_CAPTION) != WS_CAPTION;
  if (frameless && definition_.shadow && !definition_.fullscreen) (void)extend_frame_for_shadow(window_);
  if (definition_.window_effects) {
    if (const auto backdrop = backdrop_for(definition_.window_effects->effects)) (void)apply_backdrop(window_, *backdrop);
  }
}

// Windows may have put the window on a monitor of another scale than the one it was sized for;
// the client size follows the monitor it is on. Then the window is kept inside the work area
// when the definition asks.
void NativeWindow::fit_to_its_monitor() {
  const unsigned dpi = window_dpi(window_);
  const PixelSize client = initial_client_size(definition_, dpi_scale(dpi));
  RECT client_rect{};
  GetClientRect(window_, &client_rect);
  if (client_rect.right != client.width || client_rect.bottom != client.height) {
    const PixelSize outer = outer_size_for_client(client, styles_.style, styles_.ex_style, dpi);
    SetWindowPos(window_, nullptr, 0, 0, outer.width, outer.height,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  const auto margin = overflow_margin(definition_);
  if (!margin) return;
  // Read only now, since the resize above may have changed the rectangle and with it the nearest
  // monitor.
  RECT window_rect{};
  GetWindowRect(window_, &window_rect);
  const MONITORINFO monitor = monitor_info(MonitorFromWindow(window_, MONITOR_DEFAULTTONEAREST));
  const PixelRect inside = kept_inside(pixel_rect(window_rect), pixel_rect(monitor.rcWork), *margin);
  if (inside != pixel_rect(window_rect)) {
    SetWindowPos(window_, nullptr, inside.left, inside.top, inside.width(), inside.height(),
                 SWP_NOZORDER | SWP_NOACTIVATE);
  }
}

LRESULT CALLBACK NativeWindow::window_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_NCCREATE) {
    // The object pointer from CreateWindowExW arrives here. window_ must be set at once, because
    // the messages that follow during creation already use it.
    auto* self = static_cast<NativeWindow*>(reinterpret_cast<CREATESTRUCTW*>(lparam)->lpCreateParams);
    self->window_ = window;
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
  }
  // Some messages (WM_GETMINMAXINFO first) come before WM_NCCREATE, and the default handling
  // serves them.
  auto* self = reinterpret_cast<NativeWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (!self) return DefWindowProcW(window, message, wparam, lparam);
  if (message == WM_NCDESTROY) {
    SetWindowLongPtrW(window, GWLP_USERDATA, 0);
    // Cleared before the handler runs: if that deletes the object, the destructor finds no window
    // and does not call DestroyWindow for one already going.
    self->window_ = nullptr;
    const LRESULT result = DefWindowProcW(window, message, wparam, lparam);
    // The handler may destroy the object, so it runs last; the others may be running (a handler
    // that destroyed the window), so they stay.
    if (self->reporting_) {
      self->reporting_ = false;
      // Once on_destroyed has run, self may be gone; only the local events and result are used
      // after it.
      const auto events = self->events_;
      if (events->on_destroyed) events->on_destroyed();
    }
    return result;
  }
  return self->handle_message(message, wparam, lparam);
}

// Cases that break get the default handling at the end; those that return have either called it
// themselves or replace it.
LRESULT NativeWindow::handle_message(UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_GETMINMAXINFO:
      apply_size_limits(*reinterpret_cast<MINMAXINFO*>(lparam));
      return 0;
    case WM_ERASEBKGND:
      if (background_) {
        RECT client{};
        GetClientRect(window_, &client);
        FillRect(reinterpret_cast<HDC>(wparam), &client, background_.get());
        // A nonzero answer tells Windows that the background is done, so it does not erase it
        // again.
        return 1;
      }
      break;
    case WM_WINDOWPOSCHANGING:
      if (styles_.keep_at_bottom) {
        auto& position = *reinterpret_cast<WINDOWPOS*>(lparam);
        // With SWP_NOZORDER set, hwndInsertAfter is ignored, so only real changes of order are
        // redirected.
        if (!(position.flags & SWP_NOZORDER)) position.hwndInsertAfter = HWND_BOTTOM;
      }
      break;
    case WM_DPICHANGED: {
      // Windows suggests the rectangle that keeps the client size in logical pixels.
      const RECT& suggested = *reinterpret_cast<const RECT*>(lparam);
      // Taken before SetWindowPos, which sends WM_SIZE and WM_MOVE before it returns. Their
      // handlers may delete this object, and afterwards no member may be read until alive has been
      // tested.
      const std::weak_ptr<int> alive = alive_;
      SetWindowPos(window_, nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
                   suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
      // The resize has been reported, and its handler may have let the window go.
      if (alive.expired() || !window_ || !reporting_ || !events_->on_event) return 0;
      const auto events = events_;
      events->on_event(scale_event(wparam, client_size(), definition_.label));
      return 0;
    }
    case WM_SIZE:
      // Only a change between minimised and not minimised counts: going from restored to maximised
      // leaves the flag false and calls nothing. The remaining size kinds are about other windows
      // and do not touch it.
      if (const bool minimized = wparam == SIZE_MINIMIZED;
          (wparam == SIZE_MINIMIZED || wparam == SIZE_RESTORED || wparam == SIZE_MAXIMIZED) && minimized != minimized_) {
        // Stored before the call, so that a handler which causes another WM_SIZE is not called
        // again for the same change.
        minimized_ = minimized;
        if (reporting_ && events_->on_minimized_changed) {
          const auto events = events_;
          events->on_minimized_changed(minimized);
        }
      }
      // The message's own size is 16 bits wide; a window may be wider.
      return default_then_report(message, wparam, lparam,
                                 resize_event(reported_, wparam, client_rect_size(window_), definition_.label));
    case WM_MOVE: {
      const RECT outer = window_rect(window_);
      return default_then_report(
          message, wparam, lparam,
          move_event(reported_, IsIconic(window_), PixelPoint{outer.left, outer.top}, definition_.label));
    }
    case WM_ACTIVATE:
      return default_then_report(message, wparam, lparam, activation_event(wparam, definition_.label));
    case WM_SETTINGCHANGE:
      // This message covers many settings; those that are not the theme, and windows with a theme
      // of their own, go to the default handling.
      if (is_theme_setting_change(lparam) && follows_system_theme()) {
        const bool dark = system_prefers_dark();
        (void)use_dark_title_bar(window_, dark);
        return default_then_report(message, wparam, lparam, theme_event(reported_, true, dark, definition_.label));
      }
      break;
    case WM_SETFOCUS: {
      // Runs before the handler, which may delete this object and window_ with it.
      const LRESULT result = DefWindowProcW(window_, message, wparam, lparam);
      if (reporting_ && events_->on_keyboard_focus) {
        const auto events = events_;
        events->on_keyboard_focus();
      }
      return result;
    }
    case WM_CLOSE:
      return close_requested();
    case WM_DESTROY:
      // Catches a destruction that did not begin in close_requested, such as that of the owner
      // window. After a close, destroying_ is already set and this does nothing.
      about_to_be_destroyed();
      break;
    case WM_ENDSESSION:
      // wparam is zero when the session does not end after all, for instance because another
      // program refused.
      if (wparam && reporting_ && events_->on_session_ending) {
        const auto events = events_;
        events->on_session_ending();
      }
      return 0;
    case WM_COMMAND:
      if (on_command_ && on_command_(wparam, lparam)) return 0;
      break;
    default:
      break;
  }
  return DefWindowProcW(window_, message, wparam, lparam);
}

// The event lives in the caller's frame and not in this object, so it stays valid while the
// handler deletes the object.
LRESULT NativeWindow::default_then_report(UINT message, WPARAM wparam, LPARAM lparam,
                                          const std::optional<platform::WindowEvent>& event) {
  const LRESULT result = DefWindowProcW(window_, message, wparam, lparam);
  // An event that comes while reporting_ is false is dropped, yet its value is already in
  // reported_. The size and place the window gets while it is built are therefore not reported
  // afterwards.
  if (event && reporting_ && events_->on_event) {
    const auto events = events_;
    events->on_event(*event);
  }
  return result;
}

// Answers 0 on every path, because the default handling of WM_CLOSE would destroy the window even
// when the handler wants it kept.
LRESULT NativeWindow::close_requested() {
  if (reporting_ && events_->on_close_requested) {
    const std::weak_ptr<int> alive = alive_;
    const auto events = events_;
    if (events->on_close_requested()) return 0;
    // The handler may have let the object go, and the window with it.
    if (alive.expired()) return 0;
  }
  // Called ahead of DestroyWindow, while the child windows still exist. The WM_DESTROY that
  // follows calls it again and finds destroying_ set.
  about_to_be_destroyed();
  // The close handler may have destroyed the window but kept the object; window_ is null then.
  if (window_) DestroyWindow(window_);
  return 0;
}

void NativeWindow::about_to_be_destroyed() {
  if (destroying_) return;
  // Set before the handler runs, so a message that leads back here from inside it does nothing.
  destroying_ = true;
  if (reporting_ && events_->on_destroying) {
    const auto events = events_;
    events->on_destroying();
  }
}

// Live values are asked of Win32 rather than taken from reported_; only the client size of a
// minimised window comes from there. What needs no window is filled before window_ is tested.
platform::WindowReport NativeWindow::report() const {
  platform::WindowReport report;
  report.theme = window_theme(definition_.theme, system_prefers_dark());
  DisplayMonitors display = display_monitors(window_);
  report.monitors = std::move(display.monitors);
  report.current_monitor = display.current;
  report.primary_monitor = display.primary;
  POINT cursor{};
  if (GetCursorPos(&cursor)) report.cursor = PhysicalPosition{cursor.x, cursor.y};
  if (!window_) {
    report.title = definition_.title;
    report.visible = false;
    report.enabled = false;
    return report;
  }

  report.maximized = IsZoomed(window_);
  report.minimized = IsIconic(window_);
  const RECT outer = window_rect(window_);
  report.outer_position = {outer.left, outer.top};
  report.outer_size = {outer.right - outer.left, outer.bottom - outer.top};
  // The client area's own corner, turned into screen coordinates, gives the inner position; it
  // differs from the outer one by the frame.
  POINT origin{0, 0};
  ClientToScreen(window_, &origin);
  report.inner_position = {origin.x, origin.y};
  const PixelSize client = client_size();
  report.inner_size = {client.width, client.height};
  report.scale_factor = dpi_scale(window_dpi(window_));

  // Read back from the window, since its styles can have changed after creation and styles_ holds
  // only the starting ones.
  const WindowStyles now{static_cast<DWORD>(GetWindowLongPtrW(window_, GWL_STYLE)),
                         static_cast<DWORD>(GetWindowLongPtrW(window_, GWL_EXSTYLE)), close_enabled(window_)};
  // Full screen is a window without a frame over the whole of its monitor.
  const RECT monitor = monitor_info(MonitorFromWindow(window_, MONITOR_DEFAULTTONEAREST)).rcMonitor;
  // A frameless window of 1920 by 1080 at the corner of a monitor of that size counts as full
  // screen, however it got there. Maximised is excluded because a maximised window without a
  // caption can cover the monitor as well.
  report.fullscreen = !report.minimized && !report.maximized && (now.style & WS_CAPTION) != WS_CAPTION &&
                      pixel_rect(outer) == pixel_rect(monitor);

  report.title = window_title(window_);
  report.focused = GetForegroundWindow() == window_;
  report.visible = IsWindowVisible(window_);
  report.enabled = IsWindowEnabled(window_);
  const WindowAllowances allowances = window_allowances(now, report.fullscreen, definition_);
  report.decorated = allowances.decorated;
  report.resizable = allowances.resizable;
  report.maximizable = allowances.maximizable;
  report.minimizable = allowances.minimizable;
  report.closable = allowances.closable;
  report.always_on_top = allowances.always_on_top;
  return report;
}

void NativeWindow::set_maximized(bool maximized) {
  if (!window_) return;
  if (maximized) {
    ShowWindow(window_, SW_MAXIMIZE);
  } else if (IsZoomed(window_)) {
    // SW_RESTORE would also bring back a minimised window, hence the test for a maximised one.
    ShowWindow(window_, SW_RESTORE);
  }
}

PixelSize NativeWindow::client_size() const {
  // A minimised window's client rectangle is not the size it will return to. resize_event skips
  // minimising, so reported_ still holds the earlier size, or none, which gives 0 by 0.
  if (window_ && !IsIconic(window_)) return client_rect_size(window_);
  return reported_.client.value_or(PixelSize{});
}

// The limits are for the client area, in logical pixels; Windows tracks the outer size.
void NativeWindow::apply_size_limits(MINMAXINFO& info) const {
  const unsigned dpi = window_dpi(window_);
  const SizeLimits limits = size_limits(definition_, dpi_scale(dpi));
  const auto style = static_cast<DWORD>(GetWindowLongPtrW(window_, GWL_STYLE));
  const auto ex_style = static_cast<DWORD>(GetWindowLongPtrW(window_, GWL_EXSTYLE));
  // The outer size of an empty client area is the frame alone. With a frame of 16 by 39, a minimum
  // client size of 400 by 300 becomes a tracking size of 416 by 339.
  const PixelSize frame = outer_size_for_client(PixelSize{}, style, ex_style, dpi);
  // A limit that is not set leaves the value Windows had put into info.
  if (limits.min_width) info.ptMinTrackSize.x = *limits.min_width + frame.width;
  if (limits.min_height) info.ptMinTrackSize.y = *limits.min_height + frame.height;
  if (limits.max_width) info.ptMaxTrackSize.x = *limits.max_width + frame.width;
  if (limits.max_height) info.ptMaxTrackSize.y = *limits.max_height + frame.height;
}

}  // namespace orvanta::windows_backend
