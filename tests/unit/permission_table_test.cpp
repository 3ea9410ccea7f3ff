// The compiled permission table, the manifests it comes from, and the build-time resolution.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "bridge/permissions/capability_resolution.h"
#include "bridge/permissions/permission_manifest.h"
#include "bridge/permissions/permission_table.h"

namespace orvanta {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using ::testing::HasSubstr;

// Checks the compiled permission table from both ends: what it holds, and how such a table comes
// out of manifests and a capability. The first tests read the compiled table directly, then one
// resolves the JSON files of the source tree and requires an equal table, which ties the two
// together. The fixture tests run the same resolution on two small inline manifests, where nested
// sets, scopes and errors can be followed by hand. The last test feeds malformed JSON to the
// manifest and capability readers.
const fs::path kPermissionsDir = fs::path(ORVANTA_SOURCE_DIR) / "shell" / "permissions";

// A missing or malformed file makes the JSON parser throw, so the calling test fails by exception
// and does not go on with an empty value.
json read_json(const fs::path& path) {
  std::ifstream in(path);
  return json::parse(in);
}

// Parses every manifest in the directory. One that fails is reported against the running test and
// left out, so the later checks still run on the rest. Directory iteration has no fixed order, so
// callers must not depend on the order of the result.
std::vector<PermissionManifest> shipped_manifests() {
  std::vector<PermissionManifest> manifests;
  for (const auto& file : fs::directory_iterator(kPermissionsDir)) {
    // The capability lives in the same directory but has its own format and is read by
    // parse_capability.
    if (file.path().filename() == "capability.json") continue;
    auto manifest = parse_permission_manifest(read_json(file.path()));
    EXPECT_TRUE(manifest.ok()) << file.path() << ": " << manifest.error();
    if (manifest) manifests.push_back(std::move(manifest).value());
  }
  return manifests;
}

// Permission identifiers use hyphens where commands use underscores: set_title becomes set-title,
// which gives allow-set-title and deny-set-title.
std::string kebab(std::string command) {
  for (char& c : command) c = c == '_' ? '-' : c;
  return command;
}

TEST(CompiledPermissionTable, GrantsEightyEightCommandsGroupedByPlugin) {
  const PermissionTable& table = compiled_permission_table();
  std::map<std::string, int> per_plugin;
  for (const auto& [command, entries] : table.allowed) {
    ASSERT_EQ(command.rfind("plugin:", 0), 0U) << command;
    // Takes the text between the prefix and the bar. In "plugin:app|version" the bar is at index
    // 10, so 10 - 7 = 3 characters from index 7 give "app".
    per_plugin[command.substr(7, command.find('|') - 7)]++;
  }
  EXPECT_EQ(table.allowed.size(), 88U);
  // These counts add up to the 88 above, so moving a grant from one plugin to another fails here
  // even though the total stays the same.
  const std::map<std::string, int> expected = {
      {"app", 5},  {"event", 4},     {"image", 5}, {"menu", 22},   {"opener", 2},
      {"path", 8}, {"resources", 1}, {"tray", 11}, {"webview", 4}, {"window", 26}};
  EXPECT_EQ(per_plugin, expected);
}

TEST(CompiledPermissionTable, NamesTheGrantedCommandsExactly) {
  const PermissionTable& table = compiled_permission_table();
  for (const char* command :
       {"plugin:app|version", "plugin:app|shell_version", "plugin:app|bundle_type",
        "plugin:event|emit_to", "plugin:opener|open_url", "plugin:opener|reveal_item_in_dir",
        "plugin:path|resolve_directory", "plugin:resources|close", "plugin:tray|set_temp_dir_path",
        "plugin:webview|internal_toggle_devtools", "plugin:window|title",
        "plugin:window|internal_toggle_maximize", "plugin:menu|set_as_help_menu_for_nsapp"}) {
    EXPECT_TRUE(table.allowed.count(command)) << command;
  }
  // The refused names include a command the program handles itself (`greet`) and
  // "plugin:core|default", which would appear if a set's name were mistaken for a command.
  for (const char* command : {"plugin:opener|open_path", "plugin:window|set_title",
                              "plugin:window|close", "plugin:webview|print", "plugin:app|app_hide",
                              "plugin:app|default_window_icon", "plugin:core|default", "greet"}) {
    EXPECT_FALSE(table.allowed.count(command)) << command;
  }
}

TEST(CompiledPermissionTable, EveryEntryIsLocalToTheMainWindowWithoutScope) {
  // ElementsAre with a single element also requires exactly one entry per command, so a second
  // grant for the same command would fail even if it were identical.
  const PermissionEntry expected{ExecutionContext::local(), {"main"}, {}, std::nullopt};
  for (const auto& [command, entries] : compiled_permission_table().allowed) {
    EXPECT_THAT(entries, ::testing::ElementsAre(expected)) << command;
  }
}

TEST(CompiledPermissionTable, HoldsOnlyTheOpenersGlobalUrlScope) {
  const PermissionTable& table = compiled_permission_table();
  EXPECT_TRUE(table.denied.empty());
  EXPECT_TRUE(table.command_scopes.empty());
  EXPECT_FALSE(table.has_application_permissions);
  // The scope is stored under the plugin's name and not under a command, which is why the opener's
  // entries carry no scope id and command_scopes is empty.
  const PermissionScope opener{{json{{"url", "mailto:*"}}, json{{"url", "tel:*"}},
                                json{{"url", "http://*"}}, json{{"url", "https://*"}}},
                               {}};
  EXPECT_EQ(table.global_scopes, (std::map<std::string, PermissionScope>{{"opener", opener}}));
}

TEST(CompiledPermissionTable, IsTheResolutionOfTheShippedCapability) {
  auto capability = parse_capability(read_json(kPermissionsDir / "capability.json"));
  ASSERT_TRUE(capability.ok()) << capability.error();
  auto table = resolve_capabilities({capability.value()}, shipped_manifests());
  ASSERT_TRUE(table.ok()) << table.error();
  // Fails when a manifest or the capability changes but the compiled table does not, or the other
  // way round.
  EXPECT_EQ(table.value(), compiled_permission_table());
}

TEST(PermissionManifests, HoldElevenKeysAndThreeHundredTwentyOnePermissions) {
  std::set<std::string> keys;
  std::size_t permissions = 0;
  for (const PermissionManifest& manifest : shipped_manifests()) {
    keys.insert(manifest.key);
    permissions += manifest.permissions.size();
  }
  EXPECT_EQ(keys, (std::set<std::string>{"core", "core:app", "core:event", "core:image",
                                         "core:menu", "core:path", "core:resources", "core:tray",
                                         "core:webview", "core:window", "opener"}));
  // With the pairing checked in the next test, 321 is 2 x 160 commands plus the opener's one scope
  // permission. Adding a command to a manifest therefore raises this number by two.
  EXPECT_EQ(permissions, 321U);
}

TEST(PermissionManifests, EveryCommandHasItsUnscopedAllowAndDenyPair) {
  for (const PermissionManifest& manifest : shipped_manifests()) {
    // Commands are gathered from both the allow and the deny side, so one that appears on only one
    // side is still required to have the other.
    std::set<std::string> commands;
    for (const auto& permission : manifest.permissions) {
      commands.insert(permission.allowed_commands.begin(), permission.allowed_commands.end());
      commands.insert(permission.denied_commands.begin(), permission.denied_commands.end());
    }
    for (const std::string& command : commands) {
      const auto* allow = manifest.find("allow-" + kebab(command));
      const auto* deny = manifest.find("deny-" + kebab(command));
      // These have to be fatal checks, because the pointers are dereferenced just below.
      ASSERT_NE(allow, nullptr) << manifest.key << " " << command;
      ASSERT_NE(deny, nullptr) << manifest.key << " " << command;
      EXPECT_EQ(allow->allowed_commands, std::vector<std::string>{command});
      EXPECT_TRUE(allow->denied_commands.empty() && !allow->scope);
      EXPECT_EQ(deny->denied_commands, std::vector<std::string>{command});
      EXPECT_TRUE(deny->allowed_commands.empty() && !deny->scope);
    }
    // Two per command, plus the opener's URL scope.
    EXPECT_EQ(manifest.permissions.size(),
              2 * commands.size() + (manifest.key == "opener" ? 1U : 0U))
        << manifest.key;
  }
}

// Small inputs for the resolution's own rules.
class CapabilityResolution : public ::testing::Test {
 protected:
  // A helper that returns a value cannot use the fatal ASSERT macros, so a bad manifest is
  // recorded as a failure and replaced by an empty one.
  static PermissionManifest manifest(const char* text) {
    auto parsed = parse_permission_manifest(json::parse(text));
    EXPECT_TRUE(parsed.ok()) << parsed.error();
    return parsed.ok() ? parsed.value() : PermissionManifest{};
  }

  static Capability capability(std::vector<std::string> permissions,
                               std::vector<std::string> windows = {"main"}) {
    return Capability{"test", std::move(windows), {}, std::move(permissions)};
  }

  // The members are built afresh for each test, so a test may change its copies freely. The order
  // matters: tests replace index 0 (core) and edit or duplicate index 1 (core:path). The member
  // allow-join is written without its manifest's key, while core names another manifest's set in
  // full.
  std::vector<PermissionManifest> manifests{
      manifest(R"({"key": "core", "default": {"permissions": ["core:path:default"]}})"),
      manifest(R"({"key": "core:path", "default": {"permissions": ["allow-join"]},
                   "permissions": [
                     {"identifier": "allow-join", "commands": {"allow": ["join"]}},
                     {"identifier": "deny-join", "commands": {"deny": ["join"]}},
                     {"identifier": "allow-join-scoped", "commands": {"allow": ["join"]},
                      "scope": {"allow": [{"path": "/a"}], "deny": [{"path": "/b"}]}},
                     {"identifier": "urls", "scope": {"allow": [1, 2]}}]})"),
  };
};

TEST_F(CapabilityResolution, ExpandsNestedSetsIntoPluginKeys) {
  // core:default leads to core:path:default, whose member allow-join belongs to core:path and
  // allows join. The command's name drops the leading core:, which gives "plugin:path|join".
  auto table = resolve_capabilities({capability({"core:default"})}, manifests);
  ASSERT_TRUE(table.ok()) << table.error();
  ASSERT_EQ(table->allowed.size(), 1U);
  EXPECT_EQ(table->allowed.begin()->first, "plugin:path|join");
  EXPECT_TRUE(table->global_scopes.empty());
}

TEST_F(CapabilityResolution, PutsScopesOnCommandsOrOnThePlugin) {
  auto table = resolve_capabilities(
      {capability({"core:path:allow-join-scoped", "core:path:urls", "core:path:deny-join"})},
      manifests);
  ASSERT_TRUE(table.ok()) << table.error();
  // The deny requested in the same capability does not remove this entry: allowed and denied
  // commands are kept side by side in the table.
  const auto& entry = table->allowed.at("plugin:path|join").at(0);
  ASSERT_TRUE(entry.scope_id.has_value());
  // The entry holds only an id; the allow and deny lists themselves are found through
  // command_scopes.
  EXPECT_EQ(table->command_scopes.at(*entry.scope_id),
            (PermissionScope{{json{{"path", "/a"}}}, {json{{"path", "/b"}}}}));
  // The urls permission names no command, so its scope goes to the whole plugin. Scope values may
  // be any JSON, here plain numbers.
  EXPECT_EQ(table->global_scopes.at("path"), (PermissionScope{{1, 2}, {}}));
  EXPECT_EQ(table->denied.at("plugin:path|join").size(), 1U);
}

TEST_F(CapabilityResolution, ReportsWhatIsWrong) {
  struct Case {
    std::vector<std::string> permissions;
    const char* error;
  };
  // The second case names a manifest that does not exist, and the third gives a bare identifier,
  // which is accepted inside a manifest's own set but not in a capability.
  const Case cases[] = {
      {{"core:path:allow-split"}, "unknown permission core:path:allow-split"},
      {{"core:fs:default"}, "unknown permission set core:fs:default"},
      {{"allow-join"}, "without the manifest it belongs to"},
      {{"core:default", "core:default"}, "lists core:default twice"},
  };
  for (const Case& c : cases) {
    auto table = resolve_capabilities({capability(c.permissions)}, manifests);
    ASSERT_FALSE(table.ok()) << c.error;
    EXPECT_THAT(table.error(), HasSubstr(c.error));
  }

  auto twice = manifests;
  twice.push_back(manifests[1]);
  auto duplicate_manifest = resolve_capabilities({capability({"core:default"})}, twice);
  ASSERT_FALSE(duplicate_manifest.ok());
  EXPECT_THAT(duplicate_manifest.error(), HasSubstr("two permission manifests have the key"));

  auto cyclic = manifests;
  // The set lists itself, so expansion has to notice the repeat and stop with an error instead of
  // recursing without end.
  cyclic[0] = manifest(R"({"key": "core", "default": {"permissions": ["core:default"]}})");
  auto cycle = resolve_capabilities({capability({"core:default"})}, cyclic);
  ASSERT_FALSE(cycle.ok());
  EXPECT_THAT(cycle.error(), HasSubstr("core:default contains itself"));

  auto broken_set = manifests;
  // Edited after parsing, so it is the resolution that meets the unknown member. The error gives
  // the member's full name, with the manifest's key added in front.
  broken_set[1].default_set = {"allow-split"};
  auto unknown_member = resolve_capabilities({capability({"core:path:default"})}, broken_set);
  ASSERT_FALSE(unknown_member.ok());
  EXPECT_THAT(unknown_member.error(), HasSubstr("unknown permission core:path:allow-split"));
}

TEST(PermissionManifestReader, RefusesMalformedManifestsAndCapabilities) {
  struct Case {
    const char* text;
    const char* error;
    bool capability;
  };
  // Each text is meant to have one fault, so the empty "default" objects are there to get past the
  // check that the first case fails.
  const Case cases[] = {
      {R"({"key": "core:path", "permissions": []})", "has no default set", false},
      {R"({"key": "Core", "default": {}})", "is malformed", false},
      {R"({"key": "x", "default": {}, "extra": 1})", "unknown member \"extra\"", false},
      {R"({"key": "x", "default": {}, "permissions": [
          {"identifier": "allow-a", "commands": {"allow": ["a"]}},
          {"identifier": "allow-a", "commands": {"allow": ["a"]}}]})",
       "duplicate permission x:allow-a", false},
      {R"({"key": "x", "default": {}, "permissions": [{"identifier": "empty"}]})", "grants nothing",
       false},
      {R"({"key": "x", "default": {}, "permissions": [
          {"identifier": "allow-a", "commands": {"allow": ["A-b"]}}]})",
       "is not a command", false},
      {R"({"identifier": "c", "permissions": []})", "names no window and no web view", true},
      {R"({"identifier": "c", "windows": ["[main"]})", "unclosed character class", true},
      {R"({"identifier": "c", "windows": ["main"], "remote": {"urls": ["https://*"]}})",
       "cannot grant to remote addresses", true},
  };
  for (const Case& c : cases) {
    const json value = json::parse(c.text);
    // Manifests and capabilities have separate readers, and the flag picks the one the case is
    // written for.
    const std::string error =
        c.capability ? parse_capability(value).error() : parse_permission_manifest(value).error();
    EXPECT_THAT(error, HasSubstr(c.error)) << c.text;
  }
}

}  // namespace
}  // namespace orvanta
