#pragma once
// The texts of menu items as Windows writes them: the item's text, then a tab and the accelerator
// in Windows' words ("Ctrl+Shift+S"), which the menu draws right-aligned. An "&" in a text marks
// the next letter as the item's access key, as everywhere in Windows menus.

#include <optional>
#include <string>
#include <string_view>

#include "menu/menu_item.h"
#include "menu/predefined_wording.h"

namespace orvanta::windows_backend {

// The accelerator as the model validated it, written the Windows way.
std::string accelerator_text(std::string_view accelerator);

// What Windows does with a predefined item. Actions that belong to another desktop (hiding other
// applications, the services menu, the about panel) and the full-screen toggle are left out.
PredefinedSupport predefined_support(PredefinedAction action);

// The text the menu shows for an item (UTF-8). A predefined item whose text is still its action's
// name gets Windows' own wording and its usual shortcut.
std::string menu_item_text(const MenuNode& item);

}  // namespace orvanta::windows_backend
