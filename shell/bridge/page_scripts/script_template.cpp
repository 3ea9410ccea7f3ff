/*
 * Copies a script piece by piece, replacing each closed slot that has a value and letting every
 * other "$$" through unchanged.
 */
#include "bridge/page_scripts/script_template.h"

#include "bridge/text/json_text.h"

namespace orvanta {
namespace {

constexpr std::string_view kSlotMark = "$$";

// Digits and capitals end a name, so "$$item2$$" is never a slot.
bool is_slot_character(char c) {
  return (c >= 'a' && c <= 'z') || c == '_';
}

}  // namespace

std::string fill_script(std::string_view script, const ScriptValues& values) {
  std::string out;
  out.reserve(script.size());
  std::size_t at = 0;
  while (at < script.size()) {
    const auto open = script.find(kSlotMark, at);
    if (open == std::string_view::npos) break;
    auto name_end = open + kSlotMark.size();
    while (name_end < script.size() && is_slot_character(script[name_end])) ++name_end;
    const auto name = script.substr(open + kSlotMark.size(), name_end - open - kSlotMark.size());
    const bool closed = !name.empty() && script.substr(name_end, kSlotMark.size()) == kSlotMark;
    const std::string* value = nullptr;
    if (closed) {
      // No early exit: when a name is listed twice, the later value wins.
      for (const auto& [slot, text] : values) {
        if (slot == name) value = &text;
      }
    }
    // Moves on by one character, not two: in "$$$name$$" the first try finds an empty name, and
    // the next, one "$" further, finds the slot.
    if (value == nullptr) {
      out.append(script.substr(at, open + 1 - at));
      at = open + 1;
      continue;
    }
    out.append(script.substr(at, open - at));
    out.append(*value);
    at = name_end + kSlotMark.size();
  }
  out.append(script.substr(at));
  return out;
}

std::string script_literal(const std::string& text) { return json_string_literal(text); }

std::string script_literal(bool flag) {
  return flag ? "true" : "false";
}

}  // namespace orvanta
