#include "bridge/json_text.h"

#include <array>
#include <charconv>
#include <utility>

namespace orvanta {
namespace {

// Setting up the library's writer (its buffers, the locale lookup) costs more than writing a short
// value, so each thread keeps one writer for each way of treating text that is not UTF-8.
// The writer is the library's own, from its detail namespace, which may change between major
// versions.
static_assert(NLOHMANN_JSON_VERSION_MAJOR == 3, "check ReusedWriter against this nlohmann_json");
class ReusedWriter {
 public:
  explicit ReusedWriter(nlohmann::json::error_handler_t not_utf8)
      : writer_(nlohmann::detail::output_adapter<char, std::string>(text_), ' ', not_utf8) {}
  // The writer appends to this object's own text, so the object stays where it was made.
  ReusedWriter(const ReusedWriter&) = delete;
  ReusedWriter& operator=(const ReusedWriter&) = delete;

  std::string write(const nlohmann::json& value) {
    // A large text, written now or left behind by a write that failed, keeps no buffer here.
    if (text_.capacity() > kKeptCapacity) text_ = std::string();
    text_.clear();
    // A string's text is at least the string and its quotes; a long one then grows once at most.
    if (value.is_string()) text_.reserve(value.get_ref<const std::string&>().size() + 2);
    writer_.dump(value, false, false, 0);
    if (text_.size() > kKeptCapacity) return std::exchange(text_, std::string());
    return text_;
  }

 private:
  static constexpr std::size_t kKeptCapacity = 64 * 1024;
  std::string text_;  // the writer appends here
  nlohmann::detail::serializer<nlohmann::json> writer_;
};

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

}  // namespace

Result<std::string> write_json(const nlohmann::json& value) {
  thread_local ReusedWriter writer(nlohmann::json::error_handler_t::strict);
  try {
    return writer.write(value);
  } catch (const nlohmann::json::exception& error) {
    return make_error(error.what());
  }
}

std::string json_string_literal(std::string_view text) {
  thread_local ReusedWriter writer(nlohmann::json::error_handler_t::replace);
  return writer.write(nlohmann::json(std::string(text)));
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
