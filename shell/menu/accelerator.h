#pragma once
// Keyboard accelerators of menu items: modifiers and one key joined by "+", such as
// "CmdOrCtrl+Shift+S" or "Alt+F4". Names are matched without regard to case.

#include <string_view>

#include "support/result.h"

namespace orvanta {

Result<void> validate_accelerator(std::string_view accelerator);

}  // namespace orvanta
