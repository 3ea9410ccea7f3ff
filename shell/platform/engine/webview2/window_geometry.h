#pragma once
// The window's rectangle from its definition, in physical pixels: logical sizes times the
// monitor's scale, the size limits, centring and keeping the window inside the work area. Plain
// arithmetic, so that every rule is checked without a window.

#include <optional>

#include "context/window_definition.h"

namespace orvanta::windows_backend {

struct PixelSize {
  int width = 0;
  int height = 0;
  bool operator==(const PixelSize&) const = default;
};

struct PixelRect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  int width() const { return right - left; }
  int height() const { return bottom - top; }
  bool operator==(const PixelRect&) const = default;
};

// Logical pixels to physical ones, rounded to the nearest.
int to_physical(double logical, double scale);

// The definition's client-area limits in physical pixels; an absent limit stays absent.
struct SizeLimits {
  std::optional<int> min_width;
  std::optional<int> min_height;
  std::optional<int> max_width;
  std::optional<int> max_height;
  bool operator==(const SizeLimits&) const = default;
};
SizeLimits size_limits(const WindowDefinition& definition, double scale);

// The size within the limits; where a minimum exceeds the maximum, the minimum wins.
PixelSize clamp_to_limits(PixelSize size, const SizeLimits& limits);

// The client area the window starts with.
PixelSize initial_client_size(const WindowDefinition& definition, double scale);

PixelRect centered_in(PixelSize outer, const PixelRect& area);

// The margin kept free inside the work area, when the definition asks for one.
std::optional<OverflowMargin> overflow_margin(const WindowDefinition& definition);

// The window moved, and shrunk where it must be, to lie within the area less the margin.
PixelRect kept_inside(const PixelRect& window, const PixelRect& area, const OverflowMargin& margin);

}  // namespace orvanta::windows_backend
