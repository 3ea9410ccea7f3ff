#pragma once
// A top-level Win32 window built from a window definition: its class, size at the monitor's
// scale, title, icon, limits, place, buttons, level and first showing. The web view that fills it
// is added by its owner.

#include <windows.h>

#include <functional>
#include <memory>
#include <optional>

#include "context/default_window_icon.h"
#include "context/window_definition.h"
#include "platform/windows/window_icon.h"
#include "platform/windows/window_styles.h"
#include "support/result.h"

namespace orvanta::windows_backend {

class NativeWindow {
 public:
  // Must run on the thread whose message loop serves the window. Without an icon the window
  // carries the system's default one.
  static Result<std::unique_ptr<NativeWindow>> create(const WindowDefinition& definition,
                                                      const std::optional<WindowIcon>& icon);
  ~NativeWindow();
  NativeWindow(const NativeWindow&) = delete;
  NativeWindow& operator=(const NativeWindow&) = delete;

  // nullptr once the window has been destroyed.
  HWND handle() const { return window_; }
  const WindowDefinition& definition() const { return definition_; }

  // The window's WM_COMMAND messages go here first (the menu bar's choices among them); the
  // handler answers whether it took the message.
  void set_command_handler(std::function<bool(WPARAM, LPARAM)> handler) { on_command_ = std::move(handler); }

 private:
  NativeWindow(const WindowDefinition& definition, UniqueIcon icon);
  Result<void> build();
  void fit_to_its_monitor();
  static LRESULT CALLBACK window_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
  LRESULT handle_message(UINT message, WPARAM wparam, LPARAM lparam);
  void apply_size_limits(MINMAXINFO& info) const;

  struct BrushDelete {
    void operator()(HBRUSH brush) const { DeleteObject(brush); }
  };

  WindowDefinition definition_;
  WindowStyles styles_;
  UniqueIcon icon_;
  std::unique_ptr<std::remove_pointer_t<HBRUSH>, BrushDelete> background_;
  HWND window_ = nullptr;
  std::function<bool(WPARAM, LPARAM)> on_command_;
};

}  // namespace orvanta::windows_backend
