/*
 * Recognises predefined items whose text still equals their action's name.
 */
#include "menu/predefined_wording.h"

namespace orvanta {

bool wears_action_name(const MenuNode& item) {
  return item.kind == MenuKind::Predefined && item.text == predefined_action_name(item.action);
}

}  // namespace orvanta
