#include "bridge/text/json_parse.h"

#include <cmath>
#include <cstdint>
#include <string>

#if ORVANTA_HAVE_SIMDJSON
#include <simdjson.h>
#endif

namespace orvanta {
namespace {

using nlohmann::json;

#if ORVANTA_HAVE_SIMDJSON
static_assert(kJsonReadPadding >= simdjson::SIMDJSON_PADDING);

// Fills out with the element; false where the value might read differently in nlohmann.
// simdjson reads "-0" as the integer 0, which nlohmann reads as signed and "0" as unsigned: where
// the text may hold a "-0", a zero cannot be told apart.
bool convert(simdjson::dom::element element, json& out, bool zero_may_be_negative) {
  using simdjson::dom::element_type;
  switch (element.type()) {
    case element_type::ARRAY: {
      out = json::array();
      auto& items = out.get_ref<json::array_t&>();
      // Held here: a range-for over the result's value would outlive the result.
      const simdjson::dom::array array = element.get_array().value_unsafe();
      for (simdjson::dom::element item : array) {
        if (!convert(item, items.emplace_back(), zero_may_be_negative)) return false;
      }
      return true;
    }
    case element_type::OBJECT: {
      out = json::object();
      auto& fields = out.get_ref<json::object_t&>();
      // A repeated key keeps its last value, as in nlohmann.
      const simdjson::dom::object object = element.get_object().value_unsafe();
      for (simdjson::dom::key_value_pair field : object) {
        if (!convert(field.value, fields[std::string(field.key)], zero_may_be_negative))
          return false;
      }
      return true;
    }
    case element_type::INT64: {
      const std::int64_t value = element.get_int64().value_unsafe();
      if (value == 0 && zero_may_be_negative) return false;
      // nlohmann reads every integer without a sign as unsigned.
      if (value >= 0) {
        out = static_cast<std::uint64_t>(value);
      } else {
        out = value;
      }
      return true;
    }
    case element_type::UINT64:
      out = element.get_uint64().value_unsafe();
      return true;
    case element_type::DOUBLE: {
      const double value = element.get_double().value_unsafe();
      // A negative zero is nlohmann's too only where the text wrote it as a fraction or exponent.
      if (value == 0 && std::signbit(value)) return false;
      out = value;
      return true;
    }
    case element_type::STRING: {
      const std::string_view text = element.get_string().value_unsafe();
      out = std::string(text);
      return true;
    }
    case element_type::BOOL:
      out = element.get_bool().value_unsafe();
      return true;
    case element_type::NULL_VALUE:
      out = nullptr;
      return true;
  }
  return false;
}
#endif

#if ORVANTA_HAVE_SIMDJSON
// padded: the text's buffer has simdjson's padding to spare past its end, so it is read in place.
std::optional<json> read_with(simdjson::dom::parser& parser, std::string_view text, bool padded) {
  // No text is no JSON; simdjson would copy from a text that may have no bytes at all.
  if (text.empty()) return std::nullopt;
  simdjson::dom::element root;
  if (parser.parse(text.data(), text.size(), !padded).get(root) != simdjson::SUCCESS)
    return std::nullopt;
  json value;
  if (!convert(root, value, text.find("-0") != std::string_view::npos)) return std::nullopt;
  return value;
}
#endif

}  // namespace

std::optional<json> parse_json_fast([[maybe_unused]] std::string_view text,
                                    [[maybe_unused]] bool padded) {
#if ORVANTA_HAVE_SIMDJSON
  // A parser of its own for each large text: a kept one would hold buffers sized for the largest.
  simdjson::dom::parser parser;
  return read_with(parser, text, padded);
#else
  return std::nullopt;
#endif
}

json parse_json_text(std::string_view text, [[maybe_unused]] bool padded) {
#if ORVANTA_HAVE_SIMDJSON
  // Small texts, a message or a command's arguments, share one parser per thread, which never
  // holds buffers for more than the small ones; making a parser costs more than reading one.
  thread_local simdjson::dom::parser small_texts(kFastJsonParseBytes);
  auto value = text.size() < kFastJsonParseBytes ? read_with(small_texts, text, padded)
                                                 : parse_json_fast(text, padded);
  if (value) return std::move(*value);
#endif
  // Plain pointers: the library's reader is slower over other iterators.
  return json::parse(text.data(), text.data() + text.size());
}

}  // namespace orvanta
