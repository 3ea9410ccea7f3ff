#include "platform/engine/chromium/net_wm_icon.h"

#include <string>

namespace orvanta::linux_backend {

Result<std::vector<unsigned long>> net_wm_icon_cardinals(const WindowIcon& icon) {
  const auto pixels = static_cast<unsigned long long>(icon.width) * icon.height;
  if (pixels == 0) return make_error("the window icon is empty");
  if (icon.rgba.size() != pixels * 4) {
    return make_error("the window icon's " + std::to_string(icon.rgba.size()) +
                      " bytes do not fill " + std::to_string(icon.width) + " x " +
                      std::to_string(icon.height) + " pixels");
  }
  std::vector<unsigned long> cardinals;
  cardinals.reserve(2 + pixels);
  cardinals.push_back(icon.width);
  cardinals.push_back(icon.height);
  for (std::size_t at = 0; at < icon.rgba.size(); at += 4) {
    const unsigned long red = icon.rgba[at], green = icon.rgba[at + 1], blue = icon.rgba[at + 2],
                        alpha = icon.rgba[at + 3];
    cardinals.push_back(alpha << 24 | red << 16 | green << 8 | blue);
  }
  return cardinals;
}

}  // namespace orvanta::linux_backend
