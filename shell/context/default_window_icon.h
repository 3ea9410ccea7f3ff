#pragma once
// The default window icon: the product's icon as straight RGBA, decoded from the executable's icon
// PNG when the program was built and kept in read-only data.

#include <cstdint>
#include <span>

namespace orvanta {

struct WindowIcon {
  std::span<const std::uint8_t> rgba;  // width x height x 4 bytes, top row first
  std::uint32_t width = 0;
  std::uint32_t height = 0;
};

// Refers to the compiled-in pixels; nothing is copied.
WindowIcon compiled_default_window_icon();

}  // namespace orvanta
