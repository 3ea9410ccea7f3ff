#pragma once
// The JSON form of a window definition: the `options` argument of the two window-creation
// commands. Keys are matched exactly against the accepted names; an unknown key, a key given twice
// (under any of its names) or a value of the wrong type fails with a text naming the key.

#include <span>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "context/window_definition.h"
#include "support/result.h"

namespace orvanta {

// Every name the reader accepts, each key of the record followed by its aliases, in record order.
std::span<const std::string_view> accepted_window_definition_names();

Result<WindowDefinition> read_window_definition(const nlohmann::json& value);

// Reads the JSON text itself; unlike a parsed object, the text can also carry a repeated key, which
// fails like an alias pair does.
Result<WindowDefinition> read_window_definition(std::string_view json_text);
// Both a JSON value and a text view can be made from these, so they name the text form outright.
inline Result<WindowDefinition> read_window_definition(const char* json_text) {
  return read_window_definition(std::string_view(json_text));
}
inline Result<WindowDefinition> read_window_definition(const std::string& json_text) {
  return read_window_definition(std::string_view(json_text));
}

// The colour forms on their own: a hexadecimal text, [r, g, b], [r, g, b, a] or an object with
// `red`, `green`, `blue` and `alpha`.
Result<Color> read_color(const nlohmann::json& value);

}  // namespace orvanta
