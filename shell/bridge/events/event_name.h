#pragma once
// Event names: every character an ASCII letter or digit, a Unicode letter or number, or one of
// "-", "/", ":" and "_". The empty name is accepted. The rule also keeps a name safe inside a
// single-quoted script literal.

#include <string_view>

namespace orvanta {

inline constexpr const char* kEventNameRule =
    "Event name must include only alphanumeric characters, `-`, `/`, `:` and `_`.";

bool is_valid_event_name(std::string_view utf8);

}  // namespace orvanta
