/*
 * Decides whether a window must stay within its work area and works out the box that does. A
 * definition first yields a margin or none, and the window's box is then clamped to what that
 * margin leaves free.
 */
#include "platform/engine/webkitgtk/window/overflow_fit.h"

#include <algorithm>

namespace orvanta::webkit_backend {

std::optional<OverflowMargin> overflow_margin(const WindowDefinition& definition) {
  if (!definition.prevent_overflow) return std::nullopt;
  if (const auto* margin = std::get_if<OverflowMargin>(&*definition.prevent_overflow)) return *margin;
  if (std::get<bool>(*definition.prevent_overflow)) return OverflowMargin{};
  return std::nullopt;
}

PixelBox kept_inside(const PixelBox& window, const PixelBox& area, const OverflowMargin& margin) {
  // Caps a margin so that two of them leave at least one pixel of a side that has any: for a side
  // of 100, a wanted 80 becomes (100 - 1) / 2 = 49, leaving 2.
  const auto limited = [](std::uint32_t wanted, std::int64_t side) {
    return std::min<std::int64_t>(wanted, std::max<std::int64_t>(0, (side - 1) / 2));
  };
  const std::int64_t margin_x = limited(margin.width, area.width);
  const std::int64_t margin_y = limited(margin.height, area.height);
  const PixelBox room{area.x + margin_x, area.y + margin_y, area.width - 2 * margin_x, area.height - 2 * margin_y};
  PixelBox kept;
  kept.width = std::clamp<std::int64_t>(window.width, 1, std::max<std::int64_t>(1, room.width));
  kept.height = std::clamp<std::int64_t>(window.height, 1, std::max<std::int64_t>(1, room.height));
  // Size is settled first, since the furthest x is the room's right edge less the kept width.
  kept.x = std::clamp(window.x, room.x, std::max(room.x, room.x + room.width - kept.width));
  kept.y = std::clamp(window.y, room.y, std::max(room.y, room.y + room.height - kept.height));
  return kept;
}

}  // namespace orvanta::webkit_backend
