#pragma once
// What every backend that draws menus does alike with predefined items: each keeps a table of its
// desktop's own wording per action, shows the actions in its table, leaves the others out, and
// gives an item its desktop's wording only while the item's text is still its action's name.

#include <array>
#include <cstddef>

#include "menu/menu_item.h"

namespace orvanta {

enum class PredefinedSupport { Separator, Shown, LeftOut };

// Whether the item is predefined and a page has not renamed it.
bool wears_action_name(const MenuNode& item);

// The action's row in a backend's table of wordings (rows with an `action`), or null.
template <class Wording, std::size_t N>
const Wording* find_wording(const std::array<Wording, N>& wordings, PredefinedAction action) {
  for (const auto& wording : wordings) {
    if (wording.action == action) return &wording;
  }
  return nullptr;
}

template <class Wording, std::size_t N>
PredefinedSupport support_by_wordings(const std::array<Wording, N>& wordings, PredefinedAction action) {
  if (action == PredefinedAction::Separator) return PredefinedSupport::Separator;
  return find_wording(wordings, action) ? PredefinedSupport::Shown : PredefinedSupport::LeftOut;
}

}  // namespace orvanta
