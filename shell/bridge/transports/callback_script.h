#pragma once
// Scripts that hand a value to a page callback through the bridge's runCallback.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace orvanta {

// Objects and arrays longer than this go in through JSON.parse, which engines read much faster
// than the same value as a script literal.
inline constexpr std::size_t kJsonParseThreshold = 10240;
// The JSON.parse form must stay below the engines' longest string.
inline constexpr std::size_t kJsonParseFormLimit = (std::size_t{1} << 30) - 2;

// "window.<internals>."
std::string internals_member(std::string_view member);

// The JSON text as a script expression: unchanged, or JSON.parse('...') with every backslash and
// single quote escaped when it is an object or array longer than kJsonParseThreshold bytes and that
// form is shorter than form_limit.
std::string script_json_value(std::string_view json_text,
                              std::size_t form_limit = kJsonParseFormLimit);

// runCallback(id, data) with the JSON text embedded as above.
std::string run_callback_script(std::uint32_t id, std::string_view json_text);

// runCallback(id, expression) with a script expression the bridge built itself.
std::string run_callback_expression(std::uint32_t id, std::string_view expression);

// The bytes as a JSON array of numbers.
std::string bytes_json_array(std::span<const std::uint8_t> bytes);

}  // namespace orvanta
