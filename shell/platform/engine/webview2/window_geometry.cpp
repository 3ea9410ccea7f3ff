/*
 * Turns a definition's logical sizes into physical pixels and places rectangles on the screen.
 * Sizes pass through to_physical, then the limits, then a floor of one pixel; centring and keeping
 * a window inside an area work on pixels already converted. The functions share no state, and
 * their results depend on their arguments alone.
 */
#include "platform/engine/webview2/window_geometry.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace orvanta::windows_backend {

int to_physical(double logical, double scale) {
  // A page may ask for any number; Windows holds coordinates far inside this bound.
  constexpr double kBound = 1 << 24;
  const double physical = logical * scale;
  // Zero times infinity gives NaN, which the clamp would let through and lround cannot turn into a
  // usable number.
  if (std::isnan(physical)) return 0;
  return static_cast<int>(std::lround(std::clamp(physical, -kBound, kBound)));
}

SizeLimits size_limits(const WindowDefinition& definition, double scale) {
  const auto physical = [scale](const std::optional<double>& logical) -> std::optional<int> {
    if (!logical) return std::nullopt;
    return to_physical(*logical, scale);
  };
  return SizeLimits{physical(definition.min_width), physical(definition.min_height),
                    physical(definition.max_width), physical(definition.max_height)};
}

PixelSize clamp_to_limits(PixelSize size, const SizeLimits& limits) {
  const auto clamp = [](int value, const std::optional<int>& low, const std::optional<int>& high) {
    // The order decides conflicts: 500 with maximum 300 and minimum 400 becomes 300, then 400.
    if (high) value = std::min(value, *high);
    if (low) value = std::max(value, *low);
    return value;
  };
  return PixelSize{clamp(size.width, limits.min_width, limits.max_width),
                   clamp(size.height, limits.min_height, limits.max_height)};
}

PixelSize initial_client_size(const WindowDefinition& definition, double scale) {
  const PixelSize wanted{to_physical(definition.width, scale), to_physical(definition.height, scale)};
  const PixelSize limited = clamp_to_limits(wanted, size_limits(definition, scale));
  // A client area of no pixels is no window the user could find again.
  return PixelSize{std::max(limited.width, 1), std::max(limited.height, 1)};
}

PixelRect centered_in(PixelSize outer, const PixelRect& area) {
  // A window larger than the area overhangs both sides equally: 1200 in an area from 0 to 1000
  // starts at -100.
  const int left = area.left + (area.width() - outer.width) / 2;
  const int top = area.top + (area.height() - outer.height) / 2;
  return PixelRect{left, top, left + outer.width, top + outer.height};
}

std::optional<OverflowMargin> overflow_margin(const WindowDefinition& definition) {
  if (!definition.prevent_overflow) return std::nullopt;
  if (const auto* margin = std::get_if<OverflowMargin>(&*definition.prevent_overflow)) return *margin;
  if (std::get<bool>(*definition.prevent_overflow)) return OverflowMargin{};
  return std::nullopt;
}

PixelRect kept_inside(const PixelRect& window, const PixelRect& area, const OverflowMargin& margin) {
  // A margin wider than the area leaves at least its middle pixel.
  const auto limited = [](std::uint32_t wanted, int side) {
    // Compared in 64 bits, so a huge unsigned margin cannot turn negative. A side of 100 allows at
    // most 49, which leaves two pixels.
    return static_cast<int>(std::min<std::int64_t>(wanted, std::max(0, (side - 1) / 2)));
  };
  const int margin_x = limited(margin.width, area.width());
  const int margin_y = limited(margin.height, area.height());
  const PixelRect room{area.left + margin_x, area.top + margin_y, area.right - margin_x,
                       area.bottom - margin_y};
  // Shrinking comes first, so that the upper bound below is not less than the lower one, as
  // std::clamp requires. With room from 10 to 1910, a window 400 wide at 1800 moves to 1510.
  const int width = std::min(window.width(), room.width());
  const int height = std::min(window.height(), room.height());
  const int left = std::clamp(window.left, room.left, room.right - width);
  const int top = std::clamp(window.top, room.top, room.bottom - height);
  return PixelRect{left, top, left + width, top + height};
}

}  // namespace orvanta::windows_backend
