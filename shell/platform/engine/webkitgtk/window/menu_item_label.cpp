/*
 * Chooses the label and shortcut that GTK shows for a menu item, from the wording table or from
 * the model's own text. The table also decides which predefined actions appear at all, so a new
 * row makes an action both shown and worded.
 */
#include "platform/engine/webkitgtk/window/menu_item_label.h"

#include <array>

namespace orvanta::webkit_backend {
namespace {

struct PredefinedWording {
  PredefinedAction action;
  const char* label;
  const char* accelerator;  // empty: none
};

// As GNOME's own edit and window menus word them.
constexpr std::array<PredefinedWording, 12> kWordings = {{
    {PredefinedAction::Undo, "_Undo", "Ctrl+Z"},
    {PredefinedAction::Redo, "_Redo", "Ctrl+Shift+Z"},
    {PredefinedAction::Cut, "Cu_t", "Ctrl+X"},
    {PredefinedAction::Copy, "_Copy", "Ctrl+C"},
    {PredefinedAction::Paste, "_Paste", "Ctrl+V"},
    {PredefinedAction::SelectAll, "Select _All", "Ctrl+A"},
    {PredefinedAction::Minimize, "Mi_nimize", ""},
    {PredefinedAction::Maximize, "Ma_ximize", ""},
    {PredefinedAction::Fullscreen, "_Fullscreen", "F11"},
    {PredefinedAction::Hide, "_Hide", ""},
    {PredefinedAction::CloseWindow, "_Close", "Ctrl+W"},
    {PredefinedAction::Quit, "_Quit", "Ctrl+Q"},
}};

}  // namespace

// Works through the text once: "&Save_as" becomes "_Save__as", and "A && B" becomes "A & B".
std::string gtk_mnemonic_text(std::string_view model_text) {
  std::string text;
  text.reserve(model_text.size() + 2);
  for (std::size_t i = 0; i < model_text.size(); ++i) {
    const char c = model_text[i];
    if (c == '_') {
      text += "__";
    } else if (c == '&' && i + 1 < model_text.size()) {
      // "&&" is an ampersand; "&x" makes x the access key.
      text += model_text[i + 1] == '&' ? '&' : '_';
      // Only the second half of "&&" is skipped; in "&x" the x is left for the next round to copy.
      if (model_text[i + 1] == '&') ++i;
    } else {
      // An "&" at the very end has nothing to mark, so it lands here and stays an ampersand.
      text += c;
    }
  }
  return text;
}

PredefinedSupport predefined_support(PredefinedAction action) {
  if (action == PredefinedAction::Separator) return PredefinedSupport::Separator;
  for (const auto& wording : kWordings) {
    if (wording.action == action) return PredefinedSupport::Shown;
  }
  return PredefinedSupport::LeftOut;
}

ItemWording item_wording(const MenuNode& item) {
  if (item.kind == MenuKind::Predefined && item.text == predefined_action_name(item.action)) {
    for (const auto& wording : kWordings) {
      if (wording.action != item.action) continue;
      ItemWording words{wording.label, std::nullopt};
      // The table's empty string turns into no accelerator, so the renderer does not try to
      // translate an empty one.
      if (*wording.accelerator) words.accelerator = wording.accelerator;
      return words;
    }
  }
  // Also reached by a predefined item with no row in the table, which keeps its own text.
  return {gtk_mnemonic_text(item.text), item.accelerator};
}

}  // namespace orvanta::webkit_backend
