#include "platform/engine/webview2/window_styles.h"

namespace orvanta::windows_backend {

WindowStyles window_styles(const WindowDefinition& definition) {
  WindowStyles styles;
  // A full-screen window covers its monitor without a frame, as one without decorations has none.
  const bool framed = definition.decorations && !definition.fullscreen;
  // The web view is a child window; the parent does not paint over it.
  styles.style = WS_CLIPCHILDREN | WS_SYSMENU | (framed ? WS_OVERLAPPED | WS_CAPTION : WS_POPUP);
  // Without the sizing frame the user cannot resize; a popup draws that frame as a border, so a
  // window without decorations goes without it.
  if (framed && definition.resizable) styles.style |= WS_THICKFRAME;
  // With one of the two buttons present Windows shows both and greys the missing one.
  if (definition.minimizable) styles.style |= WS_MINIMIZEBOX;
  if (definition.maximizable) styles.style |= WS_MAXIMIZEBOX;
  styles.close_enabled = definition.closable;

  // Setting the level from "on top" clears "at the bottom", so on top wins when both are asked.
  if (definition.always_on_top) {
    styles.ex_style |= WS_EX_TOPMOST;
  } else {
    styles.keep_at_bottom = definition.always_on_bottom;
  }
  if (!definition.focusable) styles.ex_style |= WS_EX_NOACTIVATE;
  return styles;
}

int first_show_command(const WindowDefinition& definition) {
  if (!definition.visible) return SW_HIDE;
  // A full-screen window already has its monitor's rectangle; maximising would take it away.
  if (definition.maximized && !definition.fullscreen) return SW_SHOWMAXIMIZED;
  return definition.focus && definition.focusable ? SW_SHOW : SW_SHOWNA;
}

WindowAllowances window_allowances(const WindowStyles& now, bool fullscreen, const WindowDefinition& definition) {
  WindowAllowances allowances;
  const bool framed = (now.style & WS_CAPTION) == WS_CAPTION;
  allowances.decorated = framed || (fullscreen && definition.decorations);
  allowances.resizable = framed ? (now.style & WS_THICKFRAME) != 0 : definition.resizable;
  allowances.maximizable = (now.style & WS_MAXIMIZEBOX) != 0;
  allowances.minimizable = (now.style & WS_MINIMIZEBOX) != 0;
  allowances.closable = now.close_enabled && (now.style & WS_SYSMENU) != 0;
  allowances.always_on_top = (now.ex_style & WS_EX_TOPMOST) != 0;
  return allowances;
}

}  // namespace orvanta::windows_backend
