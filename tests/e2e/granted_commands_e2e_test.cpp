// Every command that the permission table grants to local pages, group by group, called from the
// local start page: each one that a group with native handlers is granted must answer (with a
// value or its own error), never "not found"; and the remote stand-in is refused each of them with
// the ACL text. A group joins by adding its row to answering_groups().

#include <algorithm>

#include "bridge/permissions/permission_table.h"
#include "bridge/commands/answer_shape.h"
#include "groups/builtin_tables.h"
#include "shell_fixture.h"

namespace orvanta::e2e {
namespace {

using namespace std::chrono_literals;

// The groups whose granted commands all have handlers, with the arguments each command is called
// with: the group's usual ones unless the command has its own.
struct AnsweringGroup {
  const char* name;
  nlohmann::json arguments;
  std::map<std::string, nlohmann::json> own_arguments;
};

const std::vector<AnsweringGroup>& answering_groups() {
  static const std::vector<AnsweringGroup> groups = {
      {"window", {{"label", "main"}}, {{"monitor_from_point", {{"label", "main"}, {"x", 0}, {"y", 0}}}}},
      {"webview", {{"label", "main"}}, {}},
      {"path", {{"path", "/a/b.txt"}, {"paths", {"a", "b"}}, {"directory", 11}}, {}},
      {"app", nlohmann::json::object(), {}},
      {"event", {{"event", "granted"}, {"target", {{"kind", "Any"}}}, {"handler", 1}, {"eventId", 1}}, {}},
      {"image", {{"rid", 1}, {"rgba", {0, 0, 0, 0}}, {"width", 1}, {"height", 1}, {"path", "/nowhere.png"}},
       {{"from_bytes", {{"bytes", {0}}}}}},
      {"resources", {{"rid", 1}}, {}},
      {"menu", {{"rid", 1}, {"kind", "Menu"}}, {}},
  };
  return groups;
}

// {full command: arguments} for every granted command of the answering groups, from the table the
// program is built with.
nlohmann::json granted_calls() {
  nlohmann::json calls = nlohmann::json::object();
  for (const auto& [command, entries] : compiled_permission_table().allowed) {
    for (const auto& group : answering_groups()) {
      const std::string prefix = std::string("plugin:") + group.name + "|";
      if (!command.starts_with(prefix)) continue;
      const auto own = group.own_arguments.find(command.substr(prefix.size()));
      calls[command] = own == group.own_arguments.end() ? group.arguments : own->second;
    }
  }
  return calls;
}

std::string calling_script(const std::string& origin, const nlohmann::json& calls) {
  return probe_helpers(origin) + R"(
const calls = )" + calls.dump() + R"(;
addEventListener("load", async () => {
  if (location.hostname !== "orvanta.localhost" && location.pathname !== "/remote.html") return;
  const results = {};
  for (const [command, args] of Object.entries(calls)) {
    results[command] = await settle(core().invoke(command, args));
  }
  await report(results);
});)";
}

// What a native handler's answer must look like in each shape.
bool has_shape(std::string_view shape, const nlohmann::json& value) {
  const auto is_size = [](const nlohmann::json& v) {
    return v.is_object() && v.size() == 2 && v["width"].is_number_integer() && v["height"].is_number_integer();
  };
  const auto is_position = [](const nlohmann::json& v) {
    return v.is_object() && v.size() == 2 && v["x"].is_number_integer() && v["y"].is_number_integer();
  };
  const auto is_monitor = [&](const nlohmann::json& v) {
    return v.is_object() && v.size() == 5 && (v["name"].is_null() || v["name"].is_string()) &&
           is_size(v["size"]) && is_position(v["position"]) && v["workArea"].is_object() &&
           is_size(v["workArea"]["size"]) && is_position(v["workArea"]["position"]) &&
           v["scaleFactor"].is_number();
  };
  if (shape == "labels") return value.is_array() && !value.empty() && value[0].is_string();
  if (shape == "webviews") {
    return value.is_array() && !value.empty() && value[0]["label"].is_string() &&
           value[0]["windowLabel"].is_string();
  }
  if (shape == "number") return value.is_number();
  if (shape == "flag") return value.is_boolean();
  if (shape == "text") return value.is_string();
  if (shape == "theme") return value.is_null() || value == "light" || value == "dark";
  if (shape == "size") return is_size(value);
  if (shape == "position") return is_position(value);
  if (shape == "monitor") return value.is_null() || is_monitor(value);
  if (shape == "monitors") return value.is_array() && std::all_of(value.begin(), value.end(), is_monitor);
  if (shape == "nothing") return value.is_null();
  if (shape == "other") return true;  // its group's own form, checked by that group's tests
  return false;
}

using GrantedCommands = ShellFixture;

TEST_F(GrantedCommands, EveryGrantedCommandOfTheAnsweringGroupsAnswersTheLocalPage) {
  const auto calls = granted_calls();
  for (const auto& group : answering_groups()) {
    const std::string prefix = std::string("plugin:") + group.name + "|";
    bool granted = false;
    for (const auto& [command, arguments] : calls.items()) granted = granted || command.starts_with(prefix);
    EXPECT_TRUE(granted) << group.name << " is granted nothing";
  }
  auto program = launch_start_page(calling_script(origin(), calls));
  const auto results = next_checkin(60s);
  ASSERT_TRUE(results) << program->error_output();
  for (const auto& [command, arguments] : calls.items()) {
    SCOPED_TRACE(command);
    const nlohmann::json& result = (*results)[command];
    ASSERT_FALSE(result.contains("none")) << "no answer";
    if (result.contains("error")) {
      // A handler's own refusal (an unknown resource id, say) is an answer; a missing handler is not.
      const std::string error = result["error"].get<std::string>();
      EXPECT_FALSE(error.starts_with("Command ") && error.ends_with(" not found")) << result;
      EXPECT_FALSE(error.starts_with("plugin ") && error.ends_with(" not found")) << result;
      continue;
    }
    // Answers have the shape the one table gives.
    const auto bar = command.find('|');
    const auto* entry = find_builtin_command(command.substr(7, bar - 7), command.substr(bar + 1));
    if (entry) {
      EXPECT_TRUE(has_shape(answer_shape_name(entry->answer), result["ok"])) << result;
    }
  }
  program->signal(SIGTERM);
  EXPECT_EQ(program->wait(20s), 0) << program->error_output();
}

TEST_F(GrantedCommands, TheRemotePageIsRefusedEachOfThemByTheTable) {
  const auto calls = granted_calls();
  serve_page("/remote.html", calling_script(origin(), calls));
  auto program = launch({{"windows", {{{"url", origin() + "/remote.html"}}}}});
  const auto results = next_checkin(60s);
  ASSERT_TRUE(results) << program->error_output();
  for (const auto& [command, arguments] : calls.items()) {
    EXPECT_EQ((*results)[command], nlohmann::json({{"error", "Command " + command + " not allowed by ACL"}}));
  }
  program->signal(SIGTERM);
  EXPECT_EQ(program->wait(20s), 0) << program->error_output();
}

}  // namespace
}  // namespace orvanta::e2e
