#pragma once
// A window definition's backdrop effects as the window manager's system backdrops: "mica" and
// "tabbed" (each also "…Dark" and "…Light", which fix the title bar's colours to match), "acrylic"
// and "blur". The first name Windows knows wins; the names of other systems are passed over.

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

namespace orvanta::windows_backend {

enum class Backdrop { Mica, Tabbed, Acrylic, Blur };

struct BackdropChoice {
  Backdrop kind = Backdrop::Mica;
  std::optional<bool> dark;  // none: the window's own theme
  bool operator==(const BackdropChoice&) const = default;
};

// No window needed.
std::optional<BackdropChoice> backdrop_for(const std::vector<std::string>& effects);

// DWMWA_SYSTEMBACKDROP_TYPE's value for the kind (Windows 11 22H2 and later); none for blur, which
// is the older blur behind the window.
std::optional<DWORD> system_backdrop_type(Backdrop kind);

// Draws the backdrop behind the whole client area; whether the window manager took it (older
// systems and Wine's window manager do not draw it).
bool apply_backdrop(HWND window, const BackdropChoice& choice);

}  // namespace orvanta::windows_backend
