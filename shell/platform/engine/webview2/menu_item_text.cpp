/*
 * Builds the text a menu shows for an item. menu_item_text takes a predefined item's wording from
 * kWordings, or else joins the item's own text and its accelerator with a tab. accelerator_text
 * splits the accelerator at each "+" and has word translate the parts through kWords.
 */
#include "platform/engine/webview2/menu_item_text.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <utility>

#include "support/ascii_case.h"

namespace orvanta::windows_backend {
namespace {

std::string lower(std::string_view text) { return ascii_lower(std::string(text)); }

// Names of modifiers and keys as Windows menus show them; a name not listed is shown as given.
constexpr std::array<std::pair<std::string_view, std::string_view>, 46> kWords = {{
    {"ctrl", "Ctrl"},        {"control", "Ctrl"},         {"cmdorctrl", "Ctrl"},
    {"cmdorcontrol", "Ctrl"}, {"commandorcontrol", "Ctrl"}, {"commandorctrl", "Ctrl"},
    {"cmd", "Win"},          {"command", "Win"},          {"super", "Win"},
    {"meta", "Win"},         {"win", "Win"},              {"alt", "Alt"},
    {"option", "Alt"},       {"altgr", "AltGr"},          {"shift", "Shift"},
    {"space", "Space"},      {"enter", "Enter"},          {"return", "Enter"},
    {"tab", "Tab"},          {"backspace", "Backspace"},  {"delete", "Del"},
    {"escape", "Esc"},       {"esc", "Esc"},              {"up", "Up"},
    {"arrowup", "Up"},       {"down", "Down"},            {"arrowdown", "Down"},
    {"left", "Left"},        {"arrowleft", "Left"},       {"right", "Right"},
    {"arrowright", "Right"}, {"home", "Home"},            {"end", "End"},
    {"pageup", "PgUp"},      {"pagedown", "PgDn"},        {"insert", "Ins"},
    {"plus", "+"},           {"minus", "-"},              {"equal", "="},
    {"comma", ","},          {"period", "."},             {"slash", "/"},
    {"backslash", "\\"},     {"semicolon", ";"},          {"printscreen", "PrtScn"},
    {"capslock", "Caps Lock"},
}};

// Looks the token up in lower case, so the case it was written in does not matter: first in the
// table, then among the few names below it. What matches neither is upper-cased whole, so "s"
// becomes "S" and "f5" becomes "F5".
std::string word(std::string_view token) {
  const std::string name = lower(token);
  for (const auto& [known, shown] : kWords) {
    if (known == name) return std::string(shown);
  }
  if (name == "quote") return "'";
  if (name == "backquote") return "`";
  if (name == "bracketleft") return "[";
  if (name == "bracketright") return "]";
  if (name == "numlock") return "Num Lock";
  // Letters, digits, F1 to F24 and punctuation: letters upper-case.
  std::string shown(token);
  // Taken as unsigned char because std::toupper is undefined for negative values, which a plain
  // char can have for bytes outside ASCII.
  std::transform(shown.begin(), shown.end(), shown.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return shown;
}

struct PredefinedWording {
  PredefinedAction action;
  const char* text;
};

// Access keys and shortcuts as Windows' own edit and window menus have them.
constexpr std::array<PredefinedWording, 11> kWordings = {{
    {PredefinedAction::Undo, "&Undo\tCtrl+Z"},
    {PredefinedAction::Redo, "&Redo\tCtrl+Y"},
    {PredefinedAction::Cut, "Cu&t\tCtrl+X"},
    {PredefinedAction::Copy, "&Copy\tCtrl+C"},
    {PredefinedAction::Paste, "&Paste\tCtrl+V"},
    {PredefinedAction::SelectAll, "Select &All\tCtrl+A"},
    {PredefinedAction::Minimize, "Mi&nimize"},
    {PredefinedAction::Maximize, "Ma&ximize"},
    {PredefinedAction::Hide, "&Hide"},
    {PredefinedAction::CloseWindow, "&Close\tAlt+F4"},
    {PredefinedAction::Quit, "E&xit"},
}};

}  // namespace

// "cmdorctrl+shift+s" is cut into three tokens and gives "Ctrl", then "Ctrl+Shift", then
// "Ctrl+Shift+S". Since "+" always separates, the plus key has to be spelled out: "ctrl+plus"
// becomes "Ctrl++".
std::string accelerator_text(std::string_view accelerator) {
  std::string text;
  std::size_t start = 0;
  // `start` may equal the size, after a trailing "+" or for an empty accelerator. substr then
  // gives an empty token, and the break below ends the loop.
  while (start <= accelerator.size()) {
    const std::size_t plus = accelerator.find('+', start);
    const std::size_t end = plus == std::string_view::npos ? accelerator.size() : plus;
    if (!text.empty()) text += '+';
    text += word(accelerator.substr(start, end - start));
    if (plus == std::string_view::npos) break;
    start = plus + 1;
  }
  return text;
}

// Reads the same table as menu_item_text, so a change to kWordings can affect both which items
// appear and how they are worded.
PredefinedSupport predefined_support(PredefinedAction action) {
  return support_by_wordings(kWordings, action);
}

std::string menu_item_text(const MenuNode& item) {
  if (wears_action_name(item)) {
    // This wording already carries its shortcut after a tab, so the item's own accelerator is not
    // added. An action without a wording falls through to the item's own text.
    if (const auto* wording = find_wording(kWordings, item.action)) return wording->text;
  }
  if (!item.accelerator) return item.text;
  // "Save" with "ctrl+s" becomes "Save", a tab and "Ctrl+S".
  return item.text + "\t" + accelerator_text(*item.accelerator);
}

}  // namespace orvanta::windows_backend
