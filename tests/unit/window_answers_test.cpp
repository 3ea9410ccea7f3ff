// The answer-shape table of the window and web view groups: its JSON forms, its refusal of a value
// in the wrong shape, its agreement with the permission table, and its place in the page script.

#include <gtest/gtest.h>

#include <set>

#include "bridge/page_scripts.h"
#include "bridge/permission_table.h"
#include "bridge/window_answers.h"

namespace orvanta {
namespace {

using nlohmann::json;

MonitorInfo wide_monitor() {
  MonitorInfo monitor;
  monitor.size = {3840, 2160};
  monitor.position = {-3840, 0};
  monitor.work_area_size = {3840, 2100};
  monitor.work_area_position = {-3840, 60};
  monitor.scale_factor = 1.5;
  return monitor;
}

TEST(WindowAnswers, EachShapeHasItsJsonForm) {
  MonitorInfo named = wide_monitor();
  named.name = "DP-1";
  const json monitor_json = {{"name", nullptr},
                             {"size", {{"width", 3840}, {"height", 2160}}},
                             {"position", {{"x", -3840}, {"y", 0}}},
                             {"workArea", {{"size", {{"width", 3840}, {"height", 2100}}},
                                           {"position", {{"x", -3840}, {"y", 60}}}}},
                             {"scaleFactor", 1.5}};
  json named_json = monitor_json;
  named_json["name"] = "DP-1";
  const struct {
    AnswerShape shape;
    AnswerValue value;
    json expected;
  } cases[] = {
      {AnswerShape::Labels, std::vector<std::string>{"main", "b"}, json{"main", "b"}},
      {AnswerShape::Webviews, std::vector<WebviewEntry>{{"main", "main"}},
       json::array({{{"label", "main"}, {"windowLabel", "main"}}})},
      {AnswerShape::Webviews, std::vector<WebviewEntry>{}, json::array()},
      {AnswerShape::Number, 1.25, 1.25},
      {AnswerShape::Flag, true, true},
      {AnswerShape::Text, std::string("Orvanta"), "Orvanta"},
      {AnswerShape::Theme, std::optional<Theme>(Theme::Dark), "dark"},
      {AnswerShape::Theme, std::optional<Theme>(Theme::Light), "light"},
      {AnswerShape::Theme, std::optional<Theme>(), nullptr},
      {AnswerShape::Size, PhysicalSize{2560, 1440}, {{"width", 2560}, {"height", 1440}}},
      {AnswerShape::Position, PhysicalPosition{-8, 31}, {{"x", -8}, {"y", 31}}},
      {AnswerShape::Monitor, std::optional<MonitorInfo>(wide_monitor()), monitor_json},
      {AnswerShape::Monitor, std::optional<MonitorInfo>(named), named_json},
      {AnswerShape::Monitor, std::optional<MonitorInfo>(), nullptr},
      {AnswerShape::Monitors, std::vector<MonitorInfo>{wide_monitor(), named}, json{monitor_json, named_json}},
      {AnswerShape::Nothing, std::monostate(), nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(answer_shape_name(c.shape));
    const auto written = write_answer(c.shape, c.value);
    ASSERT_TRUE(written) << written.error();
    EXPECT_EQ(*written, c.expected);
  }
}

// A handler that hands a position where a size is due would send the page an answer its wrappers
// misread; it is refused instead.
TEST(WindowAnswers, AValueOfAnotherShapeIsRefused) {
  const auto written = write_answer(AnswerShape::Size, AnswerValue(PhysicalPosition{1, 2}));
  ASSERT_FALSE(written);
  EXPECT_EQ(written.error(), "the answer is a position where a size is due");
  EXPECT_FALSE(write_answer(AnswerShape::Flag, AnswerValue(1.0)));
  EXPECT_FALSE(write_answer(AnswerShape::Monitors, AnswerValue(std::optional<MonitorInfo>())));
}

// Every command the table grants to these groups has a shape, and the table shapes nothing else.
TEST(WindowAnswers, TheTableCoversExactlyTheGrantedCommandsOfBothGroups) {
  std::set<std::string> granted;
  for (const auto& [command, entries] : compiled_permission_table().allowed) {
    if (command.starts_with("plugin:window|") || command.starts_with("plugin:webview|")) granted.insert(command);
  }
  std::set<std::string> shaped;
  for (const auto& entry : window_commands()) {
    EXPECT_TRUE(shaped.insert("plugin:" + std::string(entry.group) + "|" + std::string(entry.command)).second)
        << entry.command << " appears twice";
  }
  EXPECT_EQ(shaped, granted);
  EXPECT_EQ(granted.size(), 30u);
}

TEST(WindowAnswers, ThePageScriptReadsAnswersByTheSameTable) {
  const json shapes = answer_shapes_json();
  EXPECT_EQ(shapes["window"]["inner_size"], "size");
  EXPECT_EQ(shapes["window"]["current_monitor"], "monitor");
  EXPECT_EQ(shapes["webview"]["get_all_webviews"], "webviews");
  EXPECT_EQ(shapes["window"].size() + shapes["webview"].size(), window_commands().size());
  EXPECT_NE(global_api_script().find("const answer_shapes = " + shapes.dump() + ";"), std::string::npos);
}

}  // namespace
}  // namespace orvanta
