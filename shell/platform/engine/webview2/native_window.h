#pragma once
// A top-level Win32 window built from a window definition: its class, size at the monitor's
// scale, title, icon, limits, place, buttons, level and first showing; its events, its close
// requests and what it reports when asked. The web view that fills it is added by its owner.

#include <windows.h>

#include <functional>
#include <memory>
#include <optional>

#include "context/default_window_icon.h"
#include "context/window_definition.h"
#include "platform/platform.h"
#include "platform/window_query.h"
#include "platform/engine/webview2/message_events.h"
#include "platform/engine/webview2/window_icon.h"
#include "platform/engine/webview2/window_styles.h"
#include "support/result.h"

namespace orvanta::windows_backend {

// Called on the window's thread, from its messages. None is called before `create` has returned
// (what happens while the window is being built is its starting state, which `report` tells), and
// none after `on_destroyed`. Each is called as the last thing its message does, so a handler may
// destroy the NativeWindow. None is called when the owner destroys the NativeWindow itself.
struct NativeWindowEvents {
  // Window events in physical pixels; WindowEvent::label is the definition's label.
  std::function<void(const platform::WindowEvent&)> on_event;
  // The user or the system asks to close (WM_CLOSE); answering true keeps the window open.
  // Without a handler the window closes.
  std::function<bool()> on_close_requested;
  // The window is about to be destroyed, with what is inside it: called once, before
  // DestroyWindow (or, when its owner's destruction takes it, as it begins), while the window and
  // its children still exist. Must not destroy the window.
  std::function<void()> on_destroying;
  // The window is gone (its handle is no longer valid); called once.
  std::function<void()> on_destroyed;
  // The user's session is ending (WM_ENDSESSION): the program is to end now, whatever its pages
  // would say to a close.
  std::function<void()> on_session_ending;
  // The window itself received the keyboard focus (WM_SETFOCUS), as it does when activated.
  std::function<void()> on_keyboard_focus;
  // The window was minimised, or restored from being minimised. Unlike the others this one comes
  // before the message's own report, and must not destroy the window.
  std::function<void(bool minimized)> on_minimized_changed;
};

class NativeWindow {
 public:
  // Must run on the thread whose message loop serves the window. Without an icon the window
  // carries the system's default one. An owned window (the definition's parent) stays above its
  // owner, is minimised with it and goes when the owner is destroyed.
  static Result<std::unique_ptr<NativeWindow>> create(const WindowDefinition& definition,
                                                      const std::optional<WindowIcon>& icon,
                                                      NativeWindowEvents events = {}, HWND owner = nullptr);
  ~NativeWindow();
  NativeWindow(const NativeWindow&) = delete;
  NativeWindow& operator=(const NativeWindow&) = delete;

  // nullptr once the window has been destroyed.
  HWND handle() const { return window_; }
  const WindowDefinition& definition() const { return definition_; }

  // What the window and the display report now, every part of the report filled. Once the window
  // is gone, only the parts that need no window: the monitors, the cursor and the theme.
  platform::WindowReport report() const;
  // Maximises the window (showing it, when hidden or minimised) or restores it from being
  // maximised; a window that is not maximised is left as it is by a restore.
  void set_maximized(bool maximized);
  // The client area in physical pixels; a minimised window's is the one it will have back.
  PixelSize client_size() const;
  // The window's WM_COMMAND messages go here first (the menu bar's choices among them); the
  // handler answers whether it took the message.
  void set_command_handler(std::function<bool(WPARAM, LPARAM)> handler) { on_command_ = std::move(handler); }

 private:
  NativeWindow(const WindowDefinition& definition, UniqueIcon icon, NativeWindowEvents events);
  Result<void> build(HWND owner);
  void fit_to_its_monitor();
  static LRESULT CALLBACK window_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
  LRESULT handle_message(UINT message, WPARAM wparam, LPARAM lparam);
  // The message's default handling, then its event, as the last thing done with this object.
  LRESULT default_then_report(UINT message, WPARAM wparam, LPARAM lparam,
                              const std::optional<platform::WindowEvent>& event);
  LRESULT close_requested();
  void about_to_be_destroyed();
  void apply_size_limits(MINMAXINFO& info) const;
  void apply_frame_effects();
  bool follows_system_theme() const { return !definition_.theme.has_value(); }

  struct BrushDelete {
    void operator()(HBRUSH brush) const { DeleteObject(brush); }
  };

  WindowDefinition definition_;
  WindowStyles styles_;
  UniqueIcon icon_;
  std::unique_ptr<std::remove_pointer_t<HBRUSH>, BrushDelete> background_;
  HWND window_ = nullptr;
  // Shared with a call in progress, so a handler that destroys this object outlives it.
  std::shared_ptr<NativeWindowEvents> events_;
  // Events go out once `create` has returned, until the window is gone.
  bool reporting_ = false;
  ReportedState reported_;
  bool minimized_ = false;
  bool destroying_ = false;
  // Expires with this object, for the code after a call that may have destroyed it.
  std::shared_ptr<int> alive_ = std::make_shared<int>();
  std::function<bool(WPARAM, LPARAM)> on_command_;
};

}  // namespace orvanta::windows_backend
