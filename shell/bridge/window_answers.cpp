#include "bridge/window_answers.h"

#include <array>

namespace orvanta {
namespace {

using Shape = AnswerShape;

static_assert(std::variant_size_v<AnswerValue> == static_cast<std::size_t>(Shape::Nothing) + 1,
              "one answer alternative per shape");

constexpr std::array kCommands = {
    WindowCommand{"window", "get_all_windows", Shape::Labels},
    WindowCommand{"window", "scale_factor", Shape::Number},
    WindowCommand{"window", "inner_position", Shape::Position},
    WindowCommand{"window", "outer_position", Shape::Position},
    WindowCommand{"window", "inner_size", Shape::Size},
    WindowCommand{"window", "outer_size", Shape::Size},
    WindowCommand{"window", "is_fullscreen", Shape::Flag},
    WindowCommand{"window", "is_minimized", Shape::Flag},
    WindowCommand{"window", "is_maximized", Shape::Flag},
    WindowCommand{"window", "is_focused", Shape::Flag},
    WindowCommand{"window", "is_decorated", Shape::Flag},
    WindowCommand{"window", "is_resizable", Shape::Flag},
    WindowCommand{"window", "is_maximizable", Shape::Flag},
    WindowCommand{"window", "is_minimizable", Shape::Flag},
    WindowCommand{"window", "is_closable", Shape::Flag},
    WindowCommand{"window", "is_visible", Shape::Flag},
    WindowCommand{"window", "is_enabled", Shape::Flag},
    WindowCommand{"window", "is_always_on_top", Shape::Flag},
    WindowCommand{"window", "title", Shape::Text},
    WindowCommand{"window", "theme", Shape::Theme},
    WindowCommand{"window", "current_monitor", Shape::Monitor},
    WindowCommand{"window", "primary_monitor", Shape::Monitor},
    WindowCommand{"window", "monitor_from_point", Shape::Monitor},
    WindowCommand{"window", "available_monitors", Shape::Monitors},
    WindowCommand{"window", "cursor_position", Shape::Position},
    WindowCommand{"window", "internal_toggle_maximize", Shape::Nothing},
    WindowCommand{"webview", "get_all_webviews", Shape::Webviews},
    WindowCommand{"webview", "webview_position", Shape::Position},
    WindowCommand{"webview", "webview_size", Shape::Size},
    WindowCommand{"webview", "internal_toggle_devtools", Shape::Nothing},
};

constexpr std::array<std::string_view, std::variant_size_v<AnswerValue>> kShapeNames = {
    "labels", "webviews", "number", "flag", "text", "theme",
    "size",   "position", "monitor", "monitors", "nothing"};

// The nested braces become a JSON object because each inner list is a pair that starts with a
// string; otherwise the library would build an array.
nlohmann::json size_json(const PhysicalSize& size) {
  return {{"width", size.width}, {"height", size.height}};
}

nlohmann::json position_json(const PhysicalPosition& position) {
  return {{"x", position.x}, {"y", position.y}};
}

// A monitor without a name keeps its "name" key with null, so the object has the same keys either
// way. The work area is nested as its own size and position, written by the same helpers as the
// outer ones, and therefore has the same form.
nlohmann::json monitor_json(const MonitorInfo& monitor) {
  return {{"name", monitor.name ? nlohmann::json(*monitor.name) : nlohmann::json()},
          {"size", size_json(monitor.size)},
          {"position", position_json(monitor.position)},
          {"workArea",
           {{"size", size_json(monitor.work_area_size)},
            {"position", position_json(monitor.work_area_position)}}},
          {"scaleFactor", monitor.scale_factor}};
}

struct JsonOf {
  nlohmann::json operator()(const std::vector<std::string>& labels) const { return labels; }
  nlohmann::json operator()(const std::vector<WebviewEntry>& webviews) const {
    nlohmann::json list = nlohmann::json::array();
    for (const auto& entry : webviews) {
      list.push_back({{"label", entry.label}, {"windowLabel", entry.window_label}});
    }
    return list;
  }
  nlohmann::json operator()(double number) const { return number; }
  nlohmann::json operator()(bool flag) const { return flag; }
  nlohmann::json operator()(const std::string& text) const { return text; }
  nlohmann::json operator()(const std::optional<Theme>& theme) const {
    if (!theme) return nullptr;
    return *theme == Theme::Dark ? "dark" : "light";
  }
  nlohmann::json operator()(const PhysicalSize& size) const { return size_json(size); }
  nlohmann::json operator()(const PhysicalPosition& position) const { return position_json(position); }
  nlohmann::json operator()(const std::optional<MonitorInfo>& monitor) const {
    return monitor ? monitor_json(*monitor) : nlohmann::json();
  }
  nlohmann::json operator()(const std::vector<MonitorInfo>& monitors) const {
    nlohmann::json list = nlohmann::json::array();
    for (const auto& monitor : monitors) list.push_back(monitor_json(monitor));
    return list;
  }
  nlohmann::json operator()(std::monostate) const { return nullptr; }
};

}  // namespace

// The span views the static table, so it stays valid for the life of the program and its length
// follows the entries.
std::span<const WindowCommand> window_commands() {
  return kCommands;
}

// Scans the table from the start and compares both names exactly, including case. The returned
// pointer refers to the static table: the caller neither frees it nor needs to copy the entry.
// Null means the pair is not listed, so test for it before using the entry's shape or arguments.
const WindowCommand* find_window_command(std::string_view group, std::string_view command) {
  for (const auto& entry : kCommands) {
    if (entry.group == group && entry.command == command) return &entry;
  }
  return nullptr;
}

// The shape is used as an index without a range check, so it must be one of the declared
// enumerators.
std::string_view answer_shape_name(AnswerShape shape) {
  return kShapeNames[static_cast<std::size_t>(shape)];
}

Result<nlohmann::json> write_answer(AnswerShape shape, const AnswerValue& value) {
  // Only the kind of value is compared, not its content. A string given for a command that answers
  // with a flag produces "the answer is a text where a flag is due", while an empty theme or
  // monitor still holds the right alternative and passes. Checking before the visit matters
  // because the visitor would convert a value of any kind, and the page would receive a
  // well-formed answer of the wrong type.
  if (value.index() != static_cast<std::size_t>(shape)) {
    return make_error("the answer is a " + std::string(kShapeNames[value.index()]) + " where a " +
                      std::string(answer_shape_name(shape)) + " is due");
  }
  return std::visit(JsonOf{}, value);
}

nlohmann::json answer_shapes_json() {
  nlohmann::json shapes = {{"window", nlohmann::json::object()}, {"webview", nlohmann::json::object()}};
  for (const auto& entry : kCommands) {
    shapes[std::string(entry.group)][std::string(entry.command)] = answer_shape_name(entry.answer);
  }
  return shapes;
}

}  // namespace orvanta
