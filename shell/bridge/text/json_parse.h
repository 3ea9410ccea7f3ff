#pragma once
// The bridge's reading of JSON texts from pages. Texts are read by simdjson, many times faster than
// nlohmann's reader, and converted into the same nlohmann::json value; a text simdjson refuses is
// read again by nlohmann, so a failure's text is always nlohmann's own.

#include <cstddef>
#include <optional>
#include <string_view>

#include <nlohmann/json.hpp>

namespace orvanta {

// Texts below this size share one parser per thread; larger ones get a parser of their own.
inline constexpr std::size_t kFastJsonParseBytes = 16 * 1024;

// As nlohmann::json::parse: the value, or nlohmann's exception for a text that is no JSON.
nlohmann::json parse_json_text(std::string_view text);

// simdjson's reading of the text as nlohmann's value, exactly as nlohmann would read it (numbers
// of the same kinds: non-negative integers unsigned); none where simdjson refuses the text or cannot
// tell the reading would be the same (a negative zero). Empty where the build has no simdjson.
std::optional<nlohmann::json> parse_json_fast(std::string_view text);

}  // namespace orvanta
