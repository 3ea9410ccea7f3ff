#include "runtime/open_windows.h"

#include <algorithm>

namespace orvanta {

void OpenWindows::remove(const std::string& label) {
  if (auto it = std::find(labels_.begin(), labels_.end(), label); it != labels_.end())
    labels_.erase(it);
}

bool OpenWindows::contains(const std::string& label) const {
  return std::find(labels_.begin(), labels_.end(), label) != labels_.end();
}

}  // namespace orvanta
