/*
 * Rewrites an accelerator for GTK in one pass. After validation the text is split at its plus
 * signs and lower-cased; the parts before the last are looked up among the modifiers, and the last
 * among the keys. Both tables therefore need lower-case names, or an entry would never match.
 */
#include "platform/engine/webkitgtk/window/menu_accelerator.h"

#include <array>
#include <utility>

#include "menu/accelerator.h"
#include "support/ascii_case.h"

namespace orvanta::webkit_backend {
namespace {

// "CmdOrCtrl" is Control on Linux, which GTK calls <Primary>; the logo key is <Super>.
constexpr std::array<std::pair<std::string_view, std::string_view>, 15> kModifiers = {{
    {"ctrl", "<Control>"},     {"control", "<Control>"},        {"cmdorctrl", "<Primary>"},
    {"cmdorcontrol", "<Primary>"}, {"commandorcontrol", "<Primary>"}, {"commandorctrl", "<Primary>"},
    {"cmd", "<Super>"},        {"command", "<Super>"},          {"super", "<Super>"},
    {"meta", "<Super>"},       {"win", "<Super>"},              {"alt", "<Alt>"},
    {"option", "<Alt>"},       {"altgr", "<Mod5>"},             {"shift", "<Shift>"},
}};

// Key names as X keysyms spell them.
constexpr std::array<std::pair<std::string_view, std::string_view>, 47> kKeys = {{
    {"space", "space"},         {"enter", "Return"},           {"return", "Return"},
    {"tab", "Tab"},             {"backspace", "BackSpace"},    {"delete", "Delete"},
    {"escape", "Escape"},       {"esc", "Escape"},             {"up", "Up"},
    {"arrowup", "Up"},          {"down", "Down"},              {"arrowdown", "Down"},
    {"left", "Left"},           {"arrowleft", "Left"},         {"right", "Right"},
    {"arrowright", "Right"},    {"home", "Home"},              {"end", "End"},
    {"pageup", "Page_Up"},      {"pagedown", "Page_Down"},     {"insert", "Insert"},
    {"plus", "plus"},           {"minus", "minus"},            {"equal", "equal"},
    {"comma", "comma"},         {"period", "period"},          {"slash", "slash"},
    {"backslash", "backslash"}, {"semicolon", "semicolon"},    {"quote", "apostrophe"},
    {"backquote", "grave"},     {"bracketleft", "bracketleft"}, {"bracketright", "bracketright"},
    {"printscreen", "Print"},   {"capslock", "Caps_Lock"},     {"numlock", "Num_Lock"},
    {"`", "grave"},             {"-", "minus"},                {"=", "equal"},
    {"[", "bracketleft"},       {"]", "bracketright"},         {"\\", "backslash"},
    {";", "semicolon"},         {"'", "apostrophe"},           {",", "comma"},
    {".", "period"},            {"/", "slash"},
}};

// Expects a lower-case token that has passed validation: a name it does not know is returned
// unchanged, not refused.
std::string key_name(const std::string& token) {
  for (const auto& [name, keysym] : kKeys) {
    if (name == token) return std::string(keysym);
  }
  // F1 to F24 keep their capital; letters and digits are their own lower-case keysyms.
  if (token.size() > 1 && token[0] == 'f') return "F" + token.substr(1);
  return token;
}

}  // namespace

Result<std::string> gtk_accelerator_name(std::string_view accelerator) {
  // Has to come first: the loop below skips a modifier it does not know without an error.
  if (auto valid = validate_accelerator(accelerator); !valid) return make_error(valid.error());
  std::string modifiers;
  std::size_t start = 0;
  while (true) {
    // Every plus sign splits, so the key for that sign can be given only by its name, "plus".
    const std::size_t plus = accelerator.find('+', start);
    // At the last token plus is npos, and the huge count makes substr take the rest of the text.
    const std::string token = ascii_lower(std::string(accelerator.substr(start, plus - start)));
    // No plus sign follows, so this token is the key: "Ctrl+Alt+Delete" ends here as
    // "<Control><Alt>Delete".
    if (plus == std::string_view::npos) return modifiers + key_name(token);
    // The check is on GTK's name, so aliases merge too: "cmd" and "super" together add a single
    // "<Super>". Modifiers keep the order they were written in.
    for (const auto& [name, gtk_name] : kModifiers) {
      // The same modifier twice is one modifier.
      if (name == token && modifiers.find(gtk_name) == std::string::npos) modifiers += gtk_name;
    }
    start = plus + 1;
  }
}

}  // namespace orvanta::webkit_backend
