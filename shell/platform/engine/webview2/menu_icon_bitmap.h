#pragma once
// The picture of an icon item: the item's straight-alpha RGBA image scaled to the size of a small
// icon and made a 32-bit premultiplied-alpha DIB section, the form a menu draws with its alpha.

#include <windows.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "image/image.h"
#include "support/result.h"

namespace orvanta::windows_backend {

struct BitmapDelete {
  void operator()(HBITMAP bitmap) const { DeleteObject(bitmap); }
};
using UniqueBitmap = std::unique_ptr<std::remove_pointer_t<HBITMAP>, BitmapDelete>;

// The image as `side` x `side` premultiplied BGRA pixels, top row first: each pixel the average of
// the source pixels it covers (the nearest one when the image is smaller).
std::vector<std::uint8_t> menu_icon_pixels(const Image& image, int side);

// The bitmap of `side` x `side` pixels; an empty image fails.
Result<UniqueBitmap> create_menu_icon_bitmap(const Image& image, int side);

}  // namespace orvanta::windows_backend
