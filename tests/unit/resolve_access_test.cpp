// The permission check: label globs, access resolution, the permission state and its scope cache,
// and the dispatcher's view of them.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "bridge/permissions/label_glob.h"
#include "bridge/permissions/permission_access_policy.h"
#include "bridge/permissions/permission_state.h"
#include "bridge/permissions/resolve_access.h"

namespace orvanta {
namespace {

using nlohmann::json;

// Tests the permission check from the bottom up: label patterns alone, then access resolution over
// the compiled table and small hand-made ones, then the state that decodes scopes, then the policy
// that answers the dispatcher. Control follows the same path in use: a command, its labels and its
// origin select permission entries, an empty selection means refusal, and the selected entries
// lead to the scope values. Decoded scopes are cached in the state per entry type, so the scope
// tests count decoder calls through a global counter that their fixture resets.
TEST(LabelGlob, MatchesWholeLabelsCaseSensitively) {
  struct Case {
    const char* pattern;
    const char* label;
    bool matches;
  };
  // A pattern must use up the whole label, which is why a*b*c fails on aXbYcZ: the final Z is left
  // over. A closing bracket right after [ or [! is a member of the class, so []] is a complete
  // class holding one character. The last row pairs the first UTF-8 byte of é with the full
  // character: comparison goes by characters, so a stray byte does not match part of one.
  const Case cases[] = {
      {"main", "main", true},
      {"main", "Main", false},
      {"main", "main2", false},
      {"main", "xmain", false},
      {"main", "", false},
      {"", "", true},
      {"*", "", true},
      {"*", "anything at all", true},
      {"main*", "main-2", true},
      {"*-child", "main-child", true},
      {"*-child", "main-child-2", false},
      {"a*b*c", "aXbYbZc", true},
      {"a*b*c", "aXbYcZ", false},
      {"**", "x", true},
      {"?", "", false},
      {"?", "a", true},
      {"?", "é", true},  // one character, two bytes
      {"??", "é", false},
      {"win-?", "win-1", true},
      {"win-?", "win-12", false},
      {"win-[0-9]", "win-7", true},
      {"win-[0-9]", "win-x", false},
      {"win-[!0-9]", "win-x", true},
      {"win-[!0-9]", "win-7", false},
      {"[]]", "]", true},
      {"[!]]", "]", false},
      {"[a-]", "-", true},
      {"[*]", "*", true},
      {"[*]", "x", false},
      {"[?]", "?", true},
      {"[main", "[main", false},  // not a glob: matches nothing
      {"[z-a]", "m", false},
      {"\xff", "\xff", true},  // stray bytes stand for themselves
      {"?", "\xff", true},
      {"\xc3", "é", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(label_glob_matches(c.pattern, c.label), c.matches)
        << "pattern \"" << c.pattern << "\" label \"" << c.label << "\"";
  }
}

TEST(LabelGlob, ValidationNamesTheProblem) {
  EXPECT_TRUE(validate_label_glob("main").ok());
  EXPECT_TRUE(validate_label_glob("w-[a-z]*?").ok());
  EXPECT_EQ(validate_label_glob("[abc").error(), "unclosed character class");
  // The bracket after [ counts as a member, so this class has no end and fails in the same way as
  // [abc.
  EXPECT_EQ(validate_label_glob("[]").error(), "unclosed character class");
  EXPECT_EQ(validate_label_glob("[z-a]").error(), "reversed range in character class");
}

TEST(LabelGlob, ManyStarsStayFast) {
  // A backtracking matcher without a single resume point would take exponential time here.
  const std::string pattern = std::string(40, 'a') + "*a*a*a*a*a*a*a*a*a*b";
  // The label has no b, so the match can only fail, which is the costly case for a backtracking
  // matcher. No time is measured: a matcher that blows up shows as a test that does not finish.
  EXPECT_FALSE(label_glob_matches(pattern, std::string(5000, 'a')));
}

// These live at namespace scope because the table rows below hold references to them.
const ClassifiedOrigin kLocal{OriginKind::Local, {}};
const ClassifiedOrigin kRemote{OriginKind::Remote, {}};

TEST(ResolveAccess, CompiledTableGrantsLocalContentOfTheMainWindowOnly) {
  const PermissionTable& table = compiled_permission_table();
  struct Case {
    const char* command;
    const char* window;
    const char* webview;
    const ClassifiedOrigin& origin;
    bool granted;
  };
  const Case cases[] = {
      {"plugin:window|title", "main", "main", kLocal, true},
      {"plugin:window|set_title", "main", "main", kLocal, false},
      {"plugin:window|title", "main", "main", kRemote, false},
      {"plugin:event|listen", "main", "main", kRemote, false},
      {"plugin:opener|open_url", "main", "main", kRemote, false},
      {"plugin:opener|open_url", "main", "main", kLocal, true},
      {"plugin:opener|open_path", "main", "main", kLocal, false},
      {"plugin:tray|new", "main", "main", kLocal, true},
      {"plugin:nothing|new", "main", "main", kLocal, false},
      {"plugin:window|title", "other", "main", kLocal, false},
      {"plugin:window|title", "Main", "main", kLocal, false},
      {"plugin:window|title", "main", "other", kLocal, true},  // no entry names web views
      {"plugin:window|title|extra", "main", "main", kLocal, false},
      {"greet", "main", "main", kLocal, false},
  };
  for (const Case& c : cases) {
    // The result is the list of matching entries, so granted means not empty.
    EXPECT_EQ(!resolve_access(table, c.command, c.window, c.webview, c.origin).empty(), c.granted)
        << c.command << " window " << c.window << " webview " << c.webview
        << (c.origin.is_local() ? " local" : " remote");
  }
}

TEST(ResolveAccess, WebviewPatternsOrWindowPatternsSelectEntries) {
  PermissionTable table;
  // The fields are the context, the window patterns, the web view patterns and the scope id. No
  // scopes are filled in for ids 1 to 3, and resolving access succeeds without them.
  const PermissionEntry by_window{ExecutionContext::local(), {"main"}, {}, 1};
  const PermissionEntry by_webview{ExecutionContext::local(), {}, {"panel-*"}, 2};
  // An entry with both lists needs only one of them to match: window tools with web view x selects
  // it, and so does window x with web view inspector.
  const PermissionEntry both{ExecutionContext::local(), {"tools"}, {"inspector"}, 3};
  table.allowed["plugin:window|title"] = {by_window, by_webview, both};

  using ::testing::ElementsAre;
  EXPECT_THAT(resolve_access(table, "plugin:window|title", "main", "main", kLocal),
              ElementsAre(by_window));
  // The two entries match for different reasons, one by window and one by web view. ElementsAre
  // also checks order, so results must keep the order of the table.
  EXPECT_THAT(resolve_access(table, "plugin:window|title", "main", "panel-1", kLocal),
              ElementsAre(by_window, by_webview));
  EXPECT_THAT(resolve_access(table, "plugin:window|title", "other", "panel-1", kLocal),
              ElementsAre(by_webview));
  EXPECT_THAT(resolve_access(table, "plugin:window|title", "tools", "x", kLocal),
              ElementsAre(both));
  EXPECT_THAT(resolve_access(table, "plugin:window|title", "x", "inspector", kLocal),
              ElementsAre(both));
  EXPECT_TRUE(resolve_access(table, "plugin:window|title", "other", "other", kLocal).empty());
}

TEST(ResolveAccess, DenialOfTheOriginsContextWinsWhateverTheLabels) {
  PermissionTable table;
  table.allowed["plugin:window|close"] = {{ExecutionContext::local(), {"*"}, {}, std::nullopt}};
  // The pattern matches neither label used below, yet the command is refused: for a denial only
  // the context is compared, so narrowing its labels does not narrow its effect.
  table.denied["plugin:window|close"] = {
      {ExecutionContext::local(), {"nothing"}, {}, std::nullopt}};
  EXPECT_TRUE(resolve_access(table, "plugin:window|close", "main", "main", kLocal).empty());

  // A denial for remote pages does not touch local ones.
  table.denied["plugin:window|close"] = {
      {ExecutionContext::remote("https://*"), {"*"}, {}, std::nullopt}};
  EXPECT_EQ(resolve_access(table, "plugin:window|close", "main", "main", kLocal).size(), 1U);
}

TEST(ResolveAccess, ContextsMatchOnlyTheirOwnKind) {
  const ExecutionContext local = ExecutionContext::local();
  const ExecutionContext remote = ExecutionContext::remote("https://app.orvanta.io/*");
  EXPECT_TRUE(context_matches(local, kLocal));
  EXPECT_FALSE(context_matches(local, kRemote));
  EXPECT_FALSE(context_matches(remote, kLocal));
  // No URL-pattern matcher is built in, so a remote grant grants nothing.
  EXPECT_FALSE(context_matches(remote, kRemote));
}

// A scope entry type of the kind a command defines for its scope values.
struct UrlRule {
  std::string url;
  // Needed for comparing whole vectors of rules in the expectations.
  bool operator==(const UrlRule&) const = default;
};

// Counts decoder calls, which is how a test tells a cached scope from a fresh decoding. It is
// atomic because one test looks scopes up from several threads.
std::atomic<int> g_decodes{0};

Result<UrlRule> decode_url_rule(const json& value) {
  // Counted before the value is checked, so failed decodings count too.
  ++g_decodes;
  if (!value.is_object() || !value.contains("url") || !value["url"].is_string()) {
    return make_error("expected an object with a url, got " + value.dump());
  }
  return UrlRule{value["url"].get<std::string>()};
}

class PermissionStateScopes : public ::testing::Test {
 protected:
  // The state is a member and so is new for each test, but the counter is global and would carry
  // over from the test before.
  void SetUp() override { g_decodes = 0; }

  // Static because it runs while the fixture is still being built, to initialise its state member.
  static PermissionTable table_with_scopes() {
    PermissionTable table;
    // All three window patterns match "main". Two entries share scope id 7, so a lookup over them
    // must not take that scope twice.
    table.allowed["plugin:opener|open_url"] = {{ExecutionContext::local(), {"main"}, {}, 7},
                                               {ExecutionContext::local(), {"ma*"}, {}, 7},
                                               {ExecutionContext::local(), {"m*"}, {}, 8}};
    // Each scope is a pair of lists, allowed values first and denied values second.
    table.command_scopes[7] = {{json{{"url", "a:*"}}}, {json{{"url", "a:bad"}}}};
    table.command_scopes[8] = {{json{{"url", "b:*"}}}, {}};
    table.global_scopes["opener"] = {{json{{"url", "https://*"}}}, {}};
    // This value has no url, so decode_url_rule rejects it.
    table.global_scopes["broken"] = {{json{{"path", "/x"}}}, {}};
    return table;
  }

  PermissionState state{table_with_scopes()};
};

TEST_F(PermissionStateScopes, CommandScopesComeFirstAndEachIsDecodedOnce) {
  const auto entries = state.resolve_access("plugin:opener|open_url", "main", "main", kLocal);
  ASSERT_EQ(entries.size(), 3U);

  const auto first = state.scope<UrlRule>(entries, "opener", decode_url_rule);
  ASSERT_TRUE(first.ok()) << first.error();
  // The values of scope 7 come first, then those of 8, then the plugin's global ones. Although two
  // entries name scope 7, a:* appears once.
  EXPECT_EQ(first->allow, (std::vector<UrlRule>{{"a:*"}, {"b:*"}, {"https://*"}}));
  EXPECT_EQ(first->deny, (std::vector<UrlRule>{{"a:bad"}}));
  EXPECT_EQ(g_decodes, 4);

  const auto again = state.scope<UrlRule>(entries, "opener", decode_url_rule);
  ASSERT_TRUE(again.ok());
  EXPECT_EQ(again->allow, first->allow);
  // Still four, so the second lookup was answered from the cache.
  EXPECT_EQ(g_decodes, 4);
}

TEST_F(PermissionStateScopes, PluginWithoutScopesGetsAnEmptyOne) {
  // No entries are passed and the table has no global scope for this plugin. That is a valid,
  // empty scope and not an error.
  const auto scope = state.scope<UrlRule>({}, "window", decode_url_rule);
  ASSERT_TRUE(scope.ok());
  EXPECT_TRUE(scope->allow.empty() && scope->deny.empty());
}

TEST_F(PermissionStateScopes, UndecodableValueFailsWithTheScopeError) {
  // The second round checks that a failed decoding is not remembered as a success or as an empty
  // scope.
  for (int attempt = 0; attempt < 2; ++attempt) {
    const auto scope = state.scope<UrlRule>({}, "broken", decode_url_rule);
    ASSERT_FALSE(scope.ok());
    // The state puts its own prefix before the decoder's message.
    EXPECT_EQ(scope.error(),
              "error deserializing scope: expected an object with a url, got {\"path\":\"/x\"}");
  }
}

TEST_F(PermissionStateScopes, MissingCommandScopeIsRefusedRatherThanIgnored) {
  // Built by hand because the table defines only scopes 7 and 8. The plugin's global scope does
  // exist, but the lookup must fail as a whole and not return that part alone.
  const std::vector<PermissionEntry> entries = {{ExecutionContext::local(), {"main"}, {}, 99}};
  const auto scope = state.scope<UrlRule>(entries, "opener", decode_url_rule);
  ASSERT_FALSE(scope.ok());
  EXPECT_EQ(scope.error(), "unknown scope id 99");
}

TEST_F(PermissionStateScopes, ConcurrentLookupsShareOneDecoding) {
  std::vector<std::thread> threads;
  std::atomic<int> failures{0};
  for (int t = 0; t < 8; ++t) {
    // The threads capture locals by reference, so they must be joined before this function
    // returns. They count failures, which are checked once after the join.
    threads.emplace_back([&] {
      for (int i = 0; i < 200; ++i) {
        const auto scope = state.scope<UrlRule>({}, "opener", decode_url_rule);
        if (!scope.ok() || scope->allow.size() != 1) ++failures;
        if (state.resolve_access("plugin:opener|open_url", "main", "main", kLocal).size() != 3) {
          ++failures;
        }
      }
    });
  }
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(failures, 0);
  // With no entries passed, only the single global value is needed, so 1600 lookups from eight
  // threads must lead to exactly one decoder call. Two threads that both found the cache empty and
  // both decoded would raise the count.
  EXPECT_EQ(g_decodes, 1);
}

TEST(PermissionAccessPolicy, AnswersTheDispatcherFromTheCompiledTable) {
  const PermissionState state(compiled_permission_table());
  const OriginRules rules = make_origin_rules("../src");
  const PermissionAccessPolicy policy(state, rules);

  // The last argument says whether the program's own route served the page. Both that and the
  // address must fit.
  EXPECT_TRUE(policy.is_local(parse_url("http://orvanta.localhost/").value(), true));
  EXPECT_TRUE(policy.is_local(parse_url("https://orvanta.localhost/").value(), true));
  EXPECT_FALSE(policy.is_local(parse_url("https://app.orvanta.io/#/square").value(), true));
  // The same address, served by anything but the program's route, is not local content.
  EXPECT_FALSE(policy.is_local(parse_url("http://orvanta.localhost/").value(), false));

  // Here the flag after the command is the outcome of the locality check, followed by the window
  // and web view labels.
  EXPECT_TRUE(policy.allows("plugin:window|title", true, "main", "main"));
  EXPECT_FALSE(policy.allows("plugin:window|title", false, "main", "main"));
  EXPECT_FALSE(policy.allows("plugin:window|title", true, "other", "other"));
  EXPECT_FALSE(policy.allows("plugin:window|set_title", true, "main", "main"));
  EXPECT_FALSE(state.has_application_permissions());
}

// Returns plain strings, a different entry type from UrlRule, so its results are cached apart from
// those.
Result<std::string> url_of(const json& value) {
  if (!value.is_object() || !value.contains("url")) return make_error("no url in " + value.dump());
  return value["url"].get<std::string>();
}

// Scopes are decoded once per entry type, so a decoder that fails needs a type of its own.
struct PathEntry {
  std::string path;
};

// Meant to fail on the opener scope, whose values hold a url and no path.
Result<PathEntry> path_of(const json& value) {
  if (!value.is_object() || !value.contains("path")) return make_error("no path in " + value.dump());
  return PathEntry{value["path"].get<std::string>()};
}

// The owner reads its scope from the grant the check handed on, not from a second resolution.
TEST(PermissionAccessPolicy, GrantCarriesItsEntriesAndThePluginsScope) {
  const PermissionState state(compiled_permission_table());
  const OriginRules rules = make_origin_rules("../src");
  const PermissionAccessPolicy policy(state, rules);

  const auto title = policy.grant("plugin:window|title", true, "main", "main");
  ASSERT_TRUE(title);
  ASSERT_EQ(title->entries().size(), 1u);
  EXPECT_EQ(title->entries().front().window_patterns, std::vector<std::string>{"main"});
  // A refused command yields no grant at all, so there is nothing to read a scope from.
  EXPECT_FALSE(policy.grant("plugin:opener|open_url", false, "main", "main"));

  const auto open_url = policy.grant("plugin:opener|open_url", true, "main", "main");
  ASSERT_TRUE(open_url);
  // Neither the plugin nor the entries are passed here, because the grant already carries both.
  const auto scope = open_url->scope<std::string>(url_of);
  ASSERT_TRUE(scope) << scope.error();
  EXPECT_EQ(scope->allow, (std::vector<std::string>{"mailto:*", "tel:*", "http://*", "https://*"}));
  EXPECT_TRUE(scope->deny.empty());
  // The same grant was just decoded successfully as strings. Asking for another type must run the
  // new decoder and not reuse that result.
  const auto undecodable = open_url->scope<PathEntry>(path_of);
  ASSERT_FALSE(undecodable);
  EXPECT_THAT(undecodable.error(), ::testing::StartsWith("error deserializing scope: no path in "));

  // A command the table does not check carries no grant, and so reaches no scope.
  const auto none = RequestGrant().scope<std::string>(url_of);
  // A default-built grant gives a successful but empty scope, so its holder must read the empty
  // allow list as nothing listed, not as a failure.
  ASSERT_TRUE(none);
  EXPECT_TRUE(none->allow.empty());
}

}  // namespace
}  // namespace orvanta
