#pragma once
// A window icon from straight-alpha RGBA pixels, top row first: the default window icon of the
// context becomes the HICON that windows without an icon of their own carry.

#include <windows.h>

#include <cstdint>
#include <memory>
#include <span>

#include "support/result.h"

namespace orvanta::windows_backend {

struct IconDestroy {
  void operator()(HICON icon) const { DestroyIcon(icon); }
};
using UniqueIcon = std::unique_ptr<std::remove_pointer_t<HICON>, IconDestroy>;

// A 32-bits-per-pixel icon made with CreateIcon; fails when the pixels do not fill the size.
Result<UniqueIcon> create_window_icon(std::span<const std::uint8_t> rgba, std::uint32_t width,
                                      std::uint32_t height);

}  // namespace orvanta::windows_backend
