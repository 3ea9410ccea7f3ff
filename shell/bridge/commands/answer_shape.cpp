/*
 * Turns a typed command answer into the JSON that a page receives. write_answer first compares the
 * variant's index with the shape that is due, then std::visit picks the JsonOf overload for the
 * value held, and small helpers build the nested objects for sizes, positions and monitors.
 * AnswerShape, AnswerValue and kShapeNames must keep one common order, because an enumerator's
 * number serves as the index into the other two.
 */
#include "bridge/commands/answer_shape.h"

#include <array>

namespace orvanta {
namespace {

using Shape = AnswerShape;

// Other is 11 and the variant has 12 alternatives, so 11 + 1 matches. Only the count is compared:
// two swapped entries still pass, and Other has to stay the last enumerator.
static_assert(std::variant_size_v<AnswerValue> == static_cast<std::size_t>(Shape::Other) + 1,
              "one answer alternative per shape");

constexpr std::array<std::string_view, std::variant_size_v<AnswerValue>> kShapeNames = {
    "labels", "webviews", "number", "flag", "text", "theme",
    "size",   "position", "monitor", "monitors", "nothing", "other"};

nlohmann::json size_json(const PhysicalSize& size) {
  return {{"width", size.width}, {"height", size.height}};
}

nlohmann::json position_json(const PhysicalPosition& position) {
  return {{"x", position.x}, {"y", position.y}};
}

nlohmann::json monitor_json(const MonitorInfo& monitor) {
  // Both branches are json values, so a missing name is written as null and not as an empty text.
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
    // Starting from array() makes an empty answer [], where a default json would be null.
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
  nlohmann::json operator()(const OtherAnswer& other) const { return other.value; }
};

}  // namespace

std::string_view answer_shape_name(AnswerShape shape) {
  return kShapeNames[static_cast<std::size_t>(shape)];
}

Result<nlohmann::json> write_answer(AnswerShape shape, const AnswerValue& value) {
  // A PhysicalSize (index 6) where Position (7) is due fails with "the answer is a size where a
  // position is due".
  if (value.index() != static_cast<std::size_t>(shape)) {
    return make_error("the answer is a " + std::string(kShapeNames[value.index()]) + " where a " +
                      std::string(answer_shape_name(shape)) + " is due");
  }
  return std::visit(JsonOf{}, value);
}

}  // namespace orvanta
