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

// The bytes past a text's end that the fast reader reads along with it. A large text that has them
// to spare in its own buffer is read where it lies; any other is first copied into one that has.
inline constexpr std::size_t kJsonReadPadding = 64;

// As nlohmann::json::parse: the value, or nlohmann's exception for a text that is no JSON. padded:
// the kJsonReadPadding bytes after the text are readable memory of the same buffer.
nlohmann::json parse_json_text(std::string_view text, bool padded = false);

// simdjson's reading of the text as nlohmann's value, exactly as nlohmann would read it (numbers
// of the same kinds: non-negative integers unsigned); none where simdjson refuses the text or cannot
// tell the reading would be the same (a negative zero). Empty where the build has no simdjson.
std::optional<nlohmann::json> parse_json_fast(std::string_view text, bool padded = false);

}  // namespace orvanta
