#pragma once
// The words of menu items as GTK menus show them. The model marks an item's access key with "&",
// as Windows does ("&File", "&&" for an ampersand); GTK marks it with "_", so a model's own "_"
// is doubled to stay a plain underscore.

#include <optional>
#include <string>
#include <string_view>

#include "menu/menu_item.h"

namespace orvanta::webkit_backend {

std::string gtk_mnemonic_text(std::string_view model_text);

// What GTK does with a predefined item: actions of other desktops (the about panel, hiding other
// applications, showing all, the services menu) are left out.
enum class PredefinedSupport { Separator, Shown, LeftOut };
PredefinedSupport predefined_support(PredefinedAction action);

struct ItemWording {
  std::string label;                       // with its "_" access key
  std::optional<std::string> accelerator;  // in the model's notation, shown beside the label
};

// A predefined item whose text is still its action's name gets the desktop's own wording and usual
// shortcut; every other item keeps its text and accelerator.
ItemWording item_wording(const MenuNode& item);

}  // namespace orvanta::webkit_backend
