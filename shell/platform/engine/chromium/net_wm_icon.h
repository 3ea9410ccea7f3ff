#pragma once
// The window manager's icon property (_NET_WM_ICON) as Xlib takes it for format 32: the width,
// the height, then one pixel per `unsigned long` as 0xAARRGGBB with straight (not premultiplied)
// alpha, rows top first.

#include <vector>

#include "context/default_window_icon.h"
#include "support/result.h"

namespace orvanta::linux_backend {

// Fails when the pixels do not fill width x height x 4 bytes or the icon is empty.
Result<std::vector<unsigned long>> net_wm_icon_cardinals(const WindowIcon& icon);

}  // namespace orvanta::linux_backend
