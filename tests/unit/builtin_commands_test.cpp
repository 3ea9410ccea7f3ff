// The answer shapes and the built-in groups' tables: the shapes' JSON forms, the refusal of a value
// in the wrong shape, the tables' agreement with the permission table (which the build also checks),
// and their place in the page script.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>

#include "bridge/page_scripts/page_scripts.h"
#include "bridge/permissions/permission_manifest.h"
#include "bridge/permissions/permission_table.h"
#include "bridge/commands/answer_shape.h"
#include "groups/builtin_tables.h"

namespace orvanta {
namespace {

using nlohmann::json;

// Builds a monitor left of the primary origin, so negative coordinates pass through the writer.
// The work area starts 60 down and is 2100 high, which ends at 2160, the monitor's own height. The
// name is left unset on purpose: the expected JSON carries it as null.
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
  // Mirrors wide_monitor() number for number, so a change to one needs the same change here. The
  // work area nests its own size and position instead of lying flat beside the monitor's.
  const json monitor_json = {{"name", nullptr},
                             {"size", {{"width", 3840}, {"height", 2160}}},
                             {"position", {{"x", -3840}, {"y", 0}}},
                             {"workArea", {{"size", {{"width", 3840}, {"height", 2100}}},
                                           {"position", {{"x", -3840}, {"y", 60}}}}},
                             {"scaleFactor", 1.5}};
  // Copied from the unnamed form, so the two expectations differ in the name alone.
  json named_json = monitor_json;
  named_json["name"] = "DP-1";
  // Several shapes have more than one row because their empty form matters: no theme and no
  // monitor become null, while an empty list of web views stays an empty array. The lists of
  // objects are spelled so that they build JSON arrays, which a page can iterate even with a
  // single entry.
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
      {AnswerShape::Other, OtherAnswer{json::array({3, "menu-3"})}, json::array({3, "menu-3"})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(answer_shape_name(c.shape));
    // The shape and the value are passed separately, so the writer can compare them; a mismatch
    // comes back as an error, whose text is printed here.
    const auto written = write_answer(c.shape, c.value);
    ASSERT_TRUE(written) << written.error();
    EXPECT_EQ(*written, c.expected);
  }
}

// A handler that hands a position where a size is due would send the page an answer its wrappers
// misread; it is refused instead.
TEST(WindowAnswers, AValueOfAnotherShapeIsRefused) {
  // A position and a size both hold two integers, so this mix-up is an easy one to make. The error
  // names what was given and what was due.
  const auto written = write_answer(AnswerShape::Size, AnswerValue(PhysicalPosition{1, 2}));
  ASSERT_FALSE(written);
  EXPECT_EQ(written.error(), "the answer is a position where a size is due");
  // A number does not pass for a flag, even 1.0. An absent monitor, which is a valid null under
  // the Monitor shape, does not pass for an empty list under Monitors.
  EXPECT_FALSE(write_answer(AnswerShape::Flag, AnswerValue(1.0)));
  EXPECT_FALSE(write_answer(AnswerShape::Monitors, AnswerValue(std::optional<MonitorInfo>())));
}

// Reads the manifests from the source tree when the test runs and gathers the allowed commands by
// plugin name. A command allowed by several permissions of a plugin is kept once, because the
// inner container is a set.
std::map<std::string, std::set<std::string>> manifest_commands() {
  std::map<std::string, std::set<std::string>> commands;
  for (const auto& file : std::filesystem::directory_iterator(std::filesystem::path(ORVANTA_SOURCE_DIR) /
                                                              "shell" / "permissions")) {
    std::ifstream in(file.path());
    const json text = json::parse(in, nullptr, false);
    if (!text.contains("key")) continue;  // the capability
    auto manifest = parse_permission_manifest(text);
    // An expectation and not an assertion, so a bad manifest is reported with its path and the
    // remaining files are still read.
    EXPECT_TRUE(manifest) << file.path();
    if (!manifest) continue;
    for (const auto& permission : manifest->permissions) {
      for (const auto& command : permission.allowed_commands) commands[manifest->plugin_name()].insert(command);
    }
  }
  return commands;
}

// The table names only commands that the groups' manifests list, holds every command of the window
// and web view groups, and every command the permission table grants to a built-in group.
TEST(WindowAnswers, TheTableCoversTheWindowGroupsAndEveryGrantedCommand) {
  const auto listed = manifest_commands();
  // Holds full names such as "plugin:window|title", the form the permission table uses for its
  // keys, so the last loop can look them up directly.
  std::set<std::string> shaped;
  for (const auto& declared : builtin_tables::kGroups) {
    for (const auto& entry : declared.commands) {
      const std::string group(declared.name);
      const std::string command(entry.name);
      // The count comes before at(), which would throw for a group that has no manifest.
      EXPECT_TRUE(listed.count(group) && listed.at(group).count(command)) << group << "|" << command;
      // insert() reports false for a name already present, which is how a row declared twice is
      // caught.
      EXPECT_TRUE(shaped.insert("plugin:" + group + "|" + command).second) << command << " appears twice";
    }
  }
  // This is the opposite direction: from the manifests back to the table. If the manifest of
  // either group were not found, at() would throw and fail the test instead of letting it pass
  // over nothing.
  for (const char* group : {"window", "webview"}) {
    for (const auto& command : listed.at(group)) {
      EXPECT_TRUE(shaped.count("plugin:" + std::string(group) + "|" + command)) << command;
    }
  }
  for (const auto& [command, entries] : compiled_permission_table().allowed) {
    // Commands of the opener group are granted in the permission table but are not required to
    // have a row among the built-in tables.
    if (command.starts_with("plugin:opener|")) continue;
    EXPECT_TRUE(shaped.count(command)) << command;
  }
}

// An empty list gives no keys, not one empty key. The question mark in "path?" stays part of the
// key. The lookups are dereferenced unchecked, so the commands named here must stay in the table.
TEST(WindowAnswers, ArgumentKeysAreReadFromTheirList) {
  EXPECT_EQ(argument_keys(*find_builtin_command("window", "title")), std::vector<std::string>{});
  EXPECT_EQ(argument_keys(*find_builtin_command("window", "monitor_from_point")),
            (std::vector<std::string>{"x", "y"}));
  EXPECT_EQ(argument_keys(*find_builtin_command("path", "resolve_directory")),
            (std::vector<std::string>{"directory", "path?"}));
}

TEST(WindowAnswers, ThePageScriptReadsAnswersByTheSameTable) {
  // The JSON is nested by group, then command, and each command holds its answer's shape name and
  // its argument keys.
  const json shapes = builtin_answer_shapes();
  EXPECT_EQ(shapes["window"]["inner_size"]["answer"], "size");
  EXPECT_EQ(shapes["window"]["current_monitor"]["answer"], "monitor");
  EXPECT_EQ(shapes["webview"]["get_all_webviews"]["answer"], "webviews");
  // Compares the whole entry, so an extra member would fail here, unlike the lookups above that
  // read a single member.
  EXPECT_EQ(shapes["window"]["set_title"], json({{"answer", "nothing"}, {"arguments", {"value"}}}));
  EXPECT_EQ(shapes["menu"]["insert"]["arguments"], json({"rid", "kind", "items", "position"}));
  // The named lookups are samples; the totals cover the rest. Object keys are unique, so two rows
  // with the same group and command would collapse into one and leave the count below the number
  // of rows.
  std::size_t count = 0;
  for (const auto& [group, commands] : shapes.items()) count += commands.size();
  std::size_t rows = 0;
  for (const auto& declared : builtin_tables::kGroups) rows += declared.commands.size();
  EXPECT_EQ(count, rows);
  // The script must embed the very text that dump() gives for these shapes, so the page reads the
  // same table as the native side.
  EXPECT_NE(global_api_script(shapes).find("const answer_shapes = " + shapes.dump() + ";"), std::string::npos);
}

}  // namespace
}  // namespace orvanta
