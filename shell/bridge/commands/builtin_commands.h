#pragma once
// The one table of the commands that pages reach through the global API object: for each command of
// the built-in groups, the argument keys it reads and the shape of its answer, with the value types
// and JSON form of each shape. The native window and web view handlers write every answer through
// this table; the global API object reads answers back by the same table (it is written into the
// page script), and its wrappers pass exactly the keys listed here, so both sides agree on every key.
//
// Sizes and positions are physical pixels. Every command of the window and web view groups also
// takes the target's `label`; without one it works on the calling window (or web view), as the drag
// region's maximise toggle expects.

#include <cstdint>
#include <optional>
#include <span>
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

struct WindowCommand {
  std::string_view group;  // "window", "webview", "app", "menu", …
  std::string_view command;
  AnswerShape answer;
  // The argument keys, separated by spaces; a key ending in "?" may be left out.
  std::string_view arguments = "";
};

// Every command of the built-in groups that the global API object calls, and the developer-tools
// and maximise toggles, in a fixed order.
std::span<const WindowCommand> window_commands();
const WindowCommand* find_window_command(std::string_view group, std::string_view command);

// The shape's name as the page script knows it ("size", "monitor", …).
std::string_view answer_shape_name(AnswerShape shape);

// The JSON answer of a value in its shape; a value of another shape is the handler's mistake and
// fails with a text that names both.
Result<nlohmann::json> write_answer(AnswerShape shape, const AnswerValue& value);

// The argument keys of a command, "?" kept.
std::vector<std::string> argument_keys(const WindowCommand& command);

// {group: {command: {"answer": shape name, "arguments": [key, …]}, …}, …}, for the page script.
nlohmann::json answer_shapes_json();

}  // namespace orvanta
