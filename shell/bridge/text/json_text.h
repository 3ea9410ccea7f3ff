#pragma once
// The JSON writer as the bridge uses it: every value that goes into a script or an answer body is
// written here, never pasted by hand.

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "support/result.h"

namespace orvanta {

// Compact JSON text. Fails with the writer's text when a string in the value is not UTF-8.
Result<std::string> write_json(const nlohmann::json& value);

// The same as write_json of a JSON string holding the text, without building that value first.
Result<std::string> write_json_string(std::string_view text);

// The same, written in the text's own buffer where it needs no escaping: a text with room for the
// two quotes is not copied at all.
Result<std::string> write_json_string_in_place(std::string text);

// The text as a JSON string literal; byte sequences that are not UTF-8 become U+FFFD.
std::string json_string_literal(std::string_view text);

// How an argument error names a JSON value it did not expect: "null", "boolean `true`",
// "integer `5`", "floating point `1.5`", "string \"x\"", "sequence", "map".
std::string json_kind_text(const nlohmann::json& value);

}  // namespace orvanta
