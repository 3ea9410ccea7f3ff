#pragma once
// Keeping a new window inside its monitor's work area (`preventOverflow`). Pure arithmetic on
// physical pixels, so it is tested without a display.

#include <cstdint>
#include <optional>

#include "context/window_definition.h"

namespace orvanta::webkit_backend {

struct PixelBox {
  std::int64_t x = 0;
  std::int64_t y = 0;
  std::int64_t width = 0;
  std::int64_t height = 0;
  bool operator==(const PixelBox&) const = default;
};

// The margin kept free at each edge of the work area, when the definition asks for one.
std::optional<OverflowMargin> overflow_margin(const WindowDefinition& definition);

// The window moved, and shrunk where it must be, to lie within the area less the margin. A margin
// wider than the area leaves at least its middle pixel.
PixelBox kept_inside(const PixelBox& window, const PixelBox& area, const OverflowMargin& margin);

}  // namespace orvanta::webkit_backend
