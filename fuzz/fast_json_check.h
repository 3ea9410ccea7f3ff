#pragma once
// The transports read large JSON texts with simdjson and convert them; the fuzzers' texts are
// mostly smaller than that, so they check the fast reading of each text against nlohmann's directly:
// whatever simdjson reads, nlohmann reads the same, down to the kinds of the numbers.
#include <string>
#include <string_view>

#include "bridge/text/json_parse.h"

namespace fuzz_checks {

inline bool same_value(const nlohmann::json& a, const nlohmann::json& b) {
  if (a.type() != b.type()) return false;
  if (a.is_array()) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
      if (!same_value(a[i], b[i])) return false;
    }
    return true;
  }
  if (a.is_object()) {
    if (a.size() != b.size()) return false;
    for (auto field = a.begin(); field != a.end(); ++field) {
      const auto other = b.find(field.key());
      if (other == b.end() || !same_value(*field, *other)) return false;
    }
    return true;
  }
  return a == b;
}

inline void check_fast_json(std::string_view text) {
  const auto fast = orvanta::parse_json_fast(text);
  if (!fast) return;
  nlohmann::json slow;
  try {
    slow = nlohmann::json::parse(text.data(), text.data() + text.size());
  } catch (const nlohmann::json::exception&) {
    __builtin_trap();  // simdjson took a text nlohmann refuses
  }
  if (!same_value(*fast, slow)) __builtin_trap();
  // The transports' reader agrees whatever the text's size.
  if (!same_value(orvanta::parse_json_text(text), slow)) __builtin_trap();
  // So does the reading in place of a text with the reader's padding to spare in its own buffer.
  std::string padded(text);
  padded.reserve(text.size() + orvanta::kJsonReadPadding);
  const auto in_place = orvanta::parse_json_fast(padded, true);
  if (!in_place || !same_value(*in_place, slow)) __builtin_trap();
}

}  // namespace fuzz_checks
