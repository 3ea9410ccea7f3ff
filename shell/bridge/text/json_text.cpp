#include "bridge/text/json_text.h"

#include <array>
#include <charconv>
#include <cstddef>

namespace orvanta {
namespace {

// The shortest digits that read back as the same double, never in exponent form, and with ".0"
// when there is no fraction, so that the text still reads as a floating-point number.
std::string floating_point_text(double value) {
  std::array<char, 400> buffer{};  // the longest fixed form of a double is about 330 characters
  const auto written =
      std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::fixed);
  std::string text(buffer.data(), written.ptr);
  if (text.find_first_not_of("-0123456789") == std::string::npos) text += ".0";
  return text;
}

// Printable ASCII without a quote or a backslash: the JSON text of such a string is the string
// between quotes. Looked at a block at a time, with no branch inside the block, which the compiler
// turns into vector compares: a text of megabytes is scanned more than ten times faster than a byte
// per branch.
bool needs_no_escaping(std::string_view text) {
  constexpr std::size_t kBlock = 64;
  const auto escaped = [](unsigned char c) {
    return static_cast<unsigned char>((static_cast<unsigned char>(c - 0x20) >= 0x60) | (c == '"') | (c == '\\'));
  };
  const auto* at = reinterpret_cast<const unsigned char*>(text.data());
  const auto* const end = at + text.size();
  for (; end - at >= static_cast<std::ptrdiff_t>(kBlock); at += kBlock) {
    unsigned char found = 0;
    for (std::size_t i = 0; i < kBlock; ++i) found |= escaped(at[i]);
    if (found) return false;
  }
  for (; at != end; ++at) {
    if (escaped(*at)) return false;
  }
  return true;
}

}  // namespace

Result<std::string> write_json(const nlohmann::json& value) {
  if (value.is_string()) return write_json_string(value.get_ref<const std::string&>());
  try {
    return value.dump();
  } catch (const nlohmann::json::exception& error) {
    return make_error(error.what());
  }
}

Result<std::string> write_json_string(std::string_view text) {
  // A long text is a common answer (a file's content), and the library's writer puts every byte
  // through a UTF-8 decoder, about 10 ms a megabyte; a text that needs no escaping is copied.
  if (needs_no_escaping(text)) {
    std::string out;
    out.reserve(text.size() + 2);
    out += '"';
    out += text;
    out += '"';
    return out;
  }
  try {
    return nlohmann::json(std::string(text)).dump();
  } catch (const nlohmann::json::exception& error) {
    return make_error(error.what());
  }
}

Result<std::string> write_json_string_in_place(std::string text) {
  if (!needs_no_escaping(text)) return write_json_string(text);
  text.insert(text.begin(), '"');
  text.push_back('"');
  return text;
}

std::string json_string_literal(std::string_view text) {
  return nlohmann::json(std::string(text))
      .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string json_kind_text(const nlohmann::json& value) {
  using Type = nlohmann::json::value_t;
  switch (value.type()) {
    case Type::null:
      return "null";
    case Type::boolean:
      return value.get<bool>() ? "boolean `true`" : "boolean `false`";
    case Type::number_integer:
      return "integer `" + std::to_string(value.get<std::int64_t>()) + "`";
    case Type::number_unsigned:
      return "integer `" + std::to_string(value.get<std::uint64_t>()) + "`";
    case Type::number_float:
      return "floating point `" + floating_point_text(value.get<double>()) + "`";
    case Type::string:
      return "string " + json_string_literal(value.get_ref<const std::string&>());
    case Type::array:
      return "sequence";
    case Type::object:
      return "map";
    case Type::binary:
      return "byte array";
    case Type::discarded:
      break;
  }
  return "unit value";
}

}  // namespace orvanta
