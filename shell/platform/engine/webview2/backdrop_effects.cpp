#include "platform/engine/webview2/backdrop_effects.h"

#include <dwmapi.h>

#include "platform/engine/webview2/frame_effects.h"
#include "platform/os/win32/system_function.h"

namespace orvanta::windows_backend {
namespace {

// DWMWA_SYSTEMBACKDROP_TYPE and its values (DWMSBT_MAINWINDOW, DWMSBT_TRANSIENTWINDOW,
// DWMSBT_TABBEDWINDOW); mingw's header names none of them.
constexpr DWORD kSystemBackdropType = 38;
constexpr DWORD kMainWindowBackdrop = 2;
constexpr DWORD kTransientWindowBackdrop = 3;
constexpr DWORD kTabbedWindowBackdrop = 4;

struct Named {
  const char* name;
  BackdropChoice choice;
};

constexpr Named kBackdrops[] = {
    {"mica", {Backdrop::Mica, std::nullopt}},      {"micaDark", {Backdrop::Mica, true}},
    {"micaLight", {Backdrop::Mica, false}},        {"tabbed", {Backdrop::Tabbed, std::nullopt}},
    {"tabbedDark", {Backdrop::Tabbed, true}},      {"tabbedLight", {Backdrop::Tabbed, false}},
    {"acrylic", {Backdrop::Acrylic, std::nullopt}}, {"blur", {Backdrop::Blur, std::nullopt}},
};

HMODULE dwmapi() {
  static HMODULE module = LoadLibraryW(L"dwmapi.dll");
  return module;
}

}  // namespace

std::optional<BackdropChoice> backdrop_for(const std::vector<std::string>& effects) {
  for (const auto& effect : effects) {
    for (const auto& known : kBackdrops) {
      if (effect == known.name) return known.choice;
    }
  }
  return std::nullopt;
}

std::optional<DWORD> system_backdrop_type(Backdrop kind) {
  switch (kind) {
    case Backdrop::Mica: return kMainWindowBackdrop;
    case Backdrop::Tabbed: return kTabbedWindowBackdrop;
    case Backdrop::Acrylic: return kTransientWindowBackdrop;
    case Backdrop::Blur: return std::nullopt;
  }
  return std::nullopt;
}

bool apply_backdrop(HWND window, const BackdropChoice& choice) {
  if (choice.dark) (void)use_dark_title_bar(window, *choice.dark);
  // The backdrop shows only where the frame reaches, so the frame is extended over the client area.
  using ExtendFrame = HRESULT(WINAPI*)(HWND, const MARGINS*);
  if (const auto extend = system_function<ExtendFrame>(dwmapi(), "DwmExtendFrameIntoClientArea")) {
    const MARGINS whole{-1, -1, -1, -1};
    extend(window, &whole);
  }
  if (const auto type = system_backdrop_type(choice.kind)) {
    using SetAttribute = HRESULT(WINAPI*)(HWND, DWORD, LPCVOID, DWORD);
    const auto set_attribute = system_function<SetAttribute>(dwmapi(), "DwmSetWindowAttribute");
    return set_attribute && SUCCEEDED(set_attribute(window, kSystemBackdropType, &*type, sizeof *type));
  }
  using EnableBlur = HRESULT(WINAPI*)(HWND, const DWM_BLURBEHIND*);
  const auto enable_blur = system_function<EnableBlur>(dwmapi(), "DwmEnableBlurBehindWindow");
  DWM_BLURBEHIND blur{};
  blur.dwFlags = DWM_BB_ENABLE;
  blur.fEnable = TRUE;
  return enable_blur && SUCCEEDED(enable_blur(window, &blur));
}

}  // namespace orvanta::windows_backend
