#pragma once
// The shapes of command answers, with the value types and JSON form of each. Every command table
// row names its answer's shape; the native window and web view handlers write every answer through
// write_answer, and the global API object reads answers back by the same shapes.
//
// Sizes and positions are physical pixels.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "context/window_definition.h"
#include "support/result.h"

namespace orvanta {

struct PhysicalSize {
  std::int64_t width = 0;
  std::int64_t height = 0;
  bool operator==(const PhysicalSize&) const = default;
};

struct PhysicalPosition {
  std::int64_t x = 0;
  std::int64_t y = 0;
  bool operator==(const PhysicalPosition&) const = default;
};

struct MonitorInfo {
  std::optional<std::string> name;  // none when the system does not name it
  PhysicalSize size;
  PhysicalPosition position;
  // The part that windows may cover: the monitor less its panels and docks.
  PhysicalSize work_area_size;
  PhysicalPosition work_area_position;
  double scale_factor = 1;
  bool operator==(const MonitorInfo&) const = default;
};

struct WebviewEntry {
  std::string label;
  std::string window_label;
  bool operator==(const WebviewEntry&) const = default;
};

enum class AnswerShape {
  Labels,    // ["main", …]
  Webviews,  // [{label, windowLabel}, …]
  Number,
  Flag,
  Text,
  Theme,     // "light", "dark" or null
  Size,      // {width, height}
  Position,  // {x, y}
  Monitor,   // {name, size, position, workArea: {size, position}, scaleFactor} or null
  Monitors,  // [monitor, …]
  Nothing,   // null
  Other,     // written by its own group: resource ids and references, bytes, optional texts
};

// An answer of the shape Other, as its group wrote it.
struct OtherAnswer {
  nlohmann::json value;
  bool operator==(const OtherAnswer&) const = default;
};

// One alternative per shape, in the order of AnswerShape.
using AnswerValue =
    std::variant<std::vector<std::string>, std::vector<WebviewEntry>, double, bool, std::string,
                 std::optional<Theme>, PhysicalSize, PhysicalPosition, std::optional<MonitorInfo>,
                 std::vector<MonitorInfo>, std::monostate, OtherAnswer>;

// The shape's name as the page script knows it ("size", "monitor", …).
std::string_view answer_shape_name(AnswerShape shape);

// The JSON answer of a value in its shape; a value of another shape is the handler's mistake and
// fails with a text that names both.
Result<nlohmann::json> write_answer(AnswerShape shape, const AnswerValue& value);

}  // namespace orvanta
