/*
 * Checks accelerator text without converting it: each part between "+" signs is lower-cased and
 * looked up as a key, then as a modifier. Success carries no value, so callers keep the text as
 * written.
 */
#include "menu/accelerator.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>

#include "support/ascii_case.h"

namespace orvanta {
namespace {

std::string lower(std::string_view text) { return ascii_lower(std::string(text)); }

bool is_modifier(const std::string& name) {
  static constexpr std::array<std::string_view, 15> kModifiers = {
      "ctrl",        "control",          "shift",        "alt",    "option",
      "super",       "cmd",              "command",      "meta",   "cmdorctrl",
      "cmdorcontrol", "commandorcontrol", "commandorctrl", "altgr", "win"};
  return std::find(kModifiers.begin(), kModifiers.end(), name) != kModifiers.end();
}

bool is_key(const std::string& name) {
  // "+" is absent from the punctuation because it separates parts; the key is written `plus`, as
  // in "Ctrl+plus".
  if (name.size() == 1) return std::isalnum(static_cast<unsigned char>(name[0])) ||
                               std::string_view("`-=[]\\;',./").find(name[0]) != std::string::npos;
  // A lone "f" has returned above, so one or two characters follow here and stoi gets a short,
  // non-empty number. "f24" passes and "f25" fails, while "fab" goes on to the named keys.
  if (name.size() <= 3 && name[0] == 'f') {
    const std::string digits = name.substr(1);
    if (std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) {
      const int number = std::stoi(digits);
      return number >= 1 && number <= 24;
    }
  }
  static constexpr std::array<std::string_view, 36> kKeys = {
      "space",     "enter",      "return",       "tab",       "backspace", "delete",
      "escape",    "esc",        "up",           "down",      "left",      "right",
      "arrowup",   "arrowdown",  "arrowleft",    "arrowright", "home",     "end",
      "pageup",    "pagedown",   "insert",       "plus",      "minus",     "equal",
      "comma",     "period",     "slash",        "backslash", "semicolon", "quote",
      "backquote", "bracketleft", "bracketright", "printscreen", "capslock", "numlock"};
  return std::find(kKeys.begin(), kKeys.end(), name) != kKeys.end();
}

}  // namespace

Result<void> validate_accelerator(std::string_view accelerator) {
  const auto invalid = [&](const std::string& why) {
    return make_error("invalid accelerator `" + std::string(accelerator) + "`: " + why);
  };
  if (accelerator.empty()) return invalid("it is empty");
  std::size_t start = 0;
  bool has_key = false;
  // `<=` allows one more round when the text ends in "+": for "Ctrl+", `start` is 5, equal to the
  // size, and the empty part is refused.
  while (start <= accelerator.size()) {
    const std::size_t plus = accelerator.find('+', start);
    const std::size_t end = plus == std::string_view::npos ? accelerator.size() : plus;
    const std::string token = lower(accelerator.substr(start, end - start));
    if (token.empty()) return invalid("a part between \"+\" signs is empty");
    // Tested before the lookup, so both "S+Ctrl" and "A+B" fail at their second part.
    if (has_key) return invalid("the key must come last");
    if (is_key(token)) {
      has_key = true;
    } else if (!is_modifier(token)) {
      return invalid("unknown key or modifier \"" + std::string(accelerator.substr(start, end - start)) +
                     "\"");
    }
    if (plus == std::string_view::npos) break;
    start = plus + 1;
  }
  // Reached by modifiers alone, such as "Ctrl+Shift".
  if (!has_key) return invalid("it names no key");
  return {};
}

}  // namespace orvanta
