// The link opener's scope: entries decoded from the permission table's JSON, and which URLs and
// paths they let through with which program.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "bridge/permissions/permission_state.h"
#include "opener/opener_scope.h"

namespace orvanta {
namespace {

using nlohmann::json;

// A value-returning function cannot use ASSERT, so a failed decode is recorded as a test failure
// and the caller goes on with a default entry. The error text is read just on failure, as the
// streamed message is not evaluated when the check holds.
OpenerScopeEntry entry(const json& value) {
  auto decoded = decode_opener_scope_entry(value);
  EXPECT_TRUE(decoded) << value.dump() << ": " << decoded.error();
  return decoded ? decoded.value() : OpenerScopeEntry{};
}

// Each JSON value becomes one entry, kept in the order given. Leaving out the deny list gives a
// scope whose refusals can come only from no allow entry matching.
OpenerScope scope_of(const std::vector<json>& allow, const std::vector<json>& deny = {}) {
  OpenerScope scope;
  for (const json& value : allow) scope.allow.push_back(entry(value));
  for (const json& value : deny) scope.deny.push_back(entry(value));
  return scope;
}

// The scope this program ships with, as a page's request finds it: no command scopes, the
// opener's global scope from the compiled table.
OpenerScope shipped_scope() {
  const PermissionState state(compiled_permission_table());
  auto scope = state.scope<OpenerScopeEntry>({}, "opener", decode_opener_scope_entry);
  EXPECT_TRUE(scope) << scope.error();
  return scope ? scope.value() : OpenerScope{};
}

TEST(OpenerScope, ShippedScopeAllowsExactlyTheFourSchemesWithTheDefaultHandler) {
  struct Case {
    std::string url;
    std::optional<std::string> program;
    bool allowed;
  };
  // A hundred thousand slashes make the star cover a very long run of the character at which a
  // file glob would normally stop.
  const std::string long_tail(100000, '/');
  // No program and an empty program name are different requests: nullopt asks for the default
  // handler, while "" counts as a named program and is refused.
  const Case cases[] = {
      {"https://example.com/a path/with//several///slashes?q=1#f", std::nullopt, true},
      {"http://example.com", std::nullopt, true},
      {"mailto:someone@example.com", std::nullopt, true},
      {"tel:+441234567890", std::nullopt, true},
      {"https://", std::nullopt, true},
      {"https://x" + long_tail, std::nullopt, true},
      {"HTTPS://example.com", std::nullopt, false},
      {"Mailto:someone@example.com", std::nullopt, false},
      {"ftp://example.com/file", std::nullopt, false},
      {"file:///etc/passwd", std::nullopt, false},
      {"javascript:alert(1)", std::nullopt, false},
      {" https://example.com", std::nullopt, false},
      {"https:/example.com", std::nullopt, false},
      {"", std::nullopt, false},
      // The default rule forbids every named program, even for a URL it would open.
      {"https://example.com", "firefox", false},
      {"https://example.com", "", false},
  };
  const OpenerScope scope = shipped_scope();
  // Stops here if the table's count changes, since the cases are written for these four entries.
  // With no deny entries, each refusal below means that no allow entry matched.
  ASSERT_EQ(scope.allow.size(), 4u);
  EXPECT_TRUE(scope.deny.empty());
  for (const auto& c : cases) {
    // The cut at 80 characters keeps the URL with the long tail from flooding the failure message.
    SCOPED_TRACE(c.url.substr(0, 80) + (c.program ? " with " + *c.program : ""));
    EXPECT_EQ(url_in_scope(scope, c.url, c.program), c.allowed);
  }
}

TEST(OpenerScope, DecodesEveryApplicationRule) {
  using Kind = ApplicationRule::Kind;
  struct Case {
    json value;
    Kind kind;
    const char* program;
  };
  // A missing app and a null app both decode to the default handler, true to any program, false to
  // none, and a string to that one program. The program text stays empty except for the named
  // kind.
  const Case cases[] = {
      {{{"url", "https://*"}}, Kind::DefaultHandler, ""},
      {{{"url", "https://*"}, {"app", nullptr}}, Kind::DefaultHandler, ""},
      {{{"url", "https://*"}, {"app", true}}, Kind::Any, ""},
      {{{"url", "https://*"}, {"app", false}}, Kind::None, ""},
      {{{"path", "/tmp/*"}, {"app", "gimp"}}, Kind::Named, "gimp"},
      {{{"path", "/tmp/*"}, {"note", "extra keys are ignored"}}, Kind::DefaultHandler, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value.dump());
    const OpenerScopeEntry decoded = entry(c.value);
    EXPECT_EQ(decoded.app.kind, c.kind);
    EXPECT_EQ(decoded.app.program, c.program);
    // The expected target is read from the case's own key, so a new case needs a url or path key
    // but no extra column.
    EXPECT_EQ(decoded.target, c.value.contains("url") ? OpenerScopeEntry::Target::Url
                                                      : OpenerScopeEntry::Target::Path);
  }
}

TEST(OpenerScope, AValueOfNeitherFormFailsTheScopeWithTheDecodingText) {
  // Covers values that are no object, objects without a lower-case url or path key, wrongly typed
  // fields, and a glob whose character class is never closed.
  const json values[] = {
      json("https://*"),
      json::array({"https://*"}),
      json(nullptr),
      json::object(),
      {{"url", 5}},
      {{"URL", "https://*"}},
      {{"url", "https://*"}, {"app", 1}},
      {{"url", "https://*"}, {"app", json::array()}},
      {{"path", "/tmp/[abc"}},
  };
  for (const json& value : values) {
    SCOPED_TRACE(value.dump());
    PermissionTable table;
    // A valid entry stands before the bad one, so the test shows that one undecodable entry fails
    // the whole scope instead of being dropped while the rest stays in force.
    table.global_scopes["opener"].allow = {json{{"url", "mailto:*"}}, value};
    const PermissionState state(table);
    auto scope = state.scope<OpenerScopeEntry>({}, "opener", decode_opener_scope_entry);
    ASSERT_FALSE(scope);
    // Searching backwards from position 0 can match only at the start, so this checks the prefix
    // and leaves the decoder's own wording free to change.
    EXPECT_EQ(scope.error().rfind("error deserializing scope: ", 0), 0u) << scope.error();
  }
}

// The host differs in each pattern, so a URL can match a single entry and the outcome rests on
// that entry's application rule alone.
TEST(OpenerScope, ApplicationRulesDecideWhichProgramMayOpen) {
  const OpenerScope scope = scope_of({
      {{"url", "https://any/*"}, {"app", true}},
      {{"url", "https://none/*"}, {"app", false}},
      {{"url", "https://gimp/*"}, {"app", "gimp"}},
      {{"url", "https://plain/*"}},
  });
  struct Case {
    const char* url;
    std::optional<std::string> program;
    bool allowed;
  };
  // A named rule needs that very name, case included: "gimp" opens, "Gimp" does not, and neither
  // does a request without a program.
  const Case cases[] = {
      {"https://any/x", std::nullopt, true},   {"https://any/x", "anything", true},
      {"https://none/x", std::nullopt, false}, {"https://none/x", "gimp", false},
      {"https://gimp/x", "gimp", true},        {"https://gimp/x", "Gimp", false},
      {"https://gimp/x", std::nullopt, false}, {"https://plain/x", std::nullopt, true},
      {"https://plain/x", "gimp", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.url) + (c.program ? " with " + *c.program : ""));
    EXPECT_EQ(url_in_scope(scope, c.url, c.program), c.allowed);
  }
}

TEST(OpenerScope, DenyWinsWhateverProgramItsEntryNames) {
  // The allow entry accepts any program, so without the deny list all the URLs below would open.
  // The first deny entry carries the default-handler rule and the second names a program that no
  // request uses; both must still block.
  const OpenerScope scope = scope_of(
      {{{"url", "https://*"}, {"app", true}}},
      {{{"url", "https://evil.example/*"}}, {{"url", "https://[0-9]*"}, {"app", "never-named"}}});
  EXPECT_TRUE(url_in_scope(scope, "https://good.example/", std::nullopt));
  EXPECT_TRUE(url_in_scope(scope, "https://good.example/", "firefox"));
  const std::optional<std::string> programs[] = {std::nullopt, "firefox"};
  for (const auto& program : programs) {
    EXPECT_FALSE(url_in_scope(scope, "https://evil.example/page", program));
    // The host's first digit, 1, falls in the class [0-9] and the star takes the rest of the
    // address.
    EXPECT_FALSE(url_in_scope(scope, "https://127.0.0.1/", program));
  }
}

TEST(OpenerScope, UrlAndPathEntriesNeverStandInForEachOther) {
  const OpenerScope scope =
      scope_of({{{"path", "/home/*"}}, {{"url", "file:///home/*"}}}, {{{"path", "*secret*"}}});
  EXPECT_TRUE(path_in_scope(scope, "/home/ada/notes.txt", std::nullopt));
  EXPECT_FALSE(url_in_scope(scope, "/home/ada/notes.txt", std::nullopt));
  EXPECT_TRUE(url_in_scope(scope, "file:///home/ada/notes.txt", std::nullopt));
  EXPECT_FALSE(path_in_scope(scope, "file:///home/ada/notes.txt", std::nullopt));
  // The URL entry's pattern would not match; the path deny entry never touches URLs either.
  EXPECT_TRUE(url_in_scope(scope, "file:///home/ada/secret", std::nullopt));
  EXPECT_FALSE(path_in_scope(scope, "/home/ada/secret", std::nullopt));
}

TEST(OpenerScope, GlobClassesAndStarsSpanTheWholeText) {
  // In /data/b1/deep/er/report.txt the class takes b, the question mark takes 1 and the star takes
  // deep/er/report. With b12 the question mark has used up the 1 when a slash is due, so the path
  // fails. A trailing .bak fails because the pattern must reach the end of the text.
  const OpenerScope scope = scope_of({{{"path", "/data/[a-c]?/*.txt"}}, {{"path", "/v[!0-9]/*"}}});
  struct Case {
    const char* path;
    bool allowed;
  };
  const Case cases[] = {
      {"/data/b1/report.txt", true},   {"/data/b1/deep/er/report.txt", true},
      {"/data/d1/report.txt", false},  {"/data/B1/report.txt", false},
      {"/data/b12/report.txt", false}, {"/data/b1/report.txt.bak", false},
      {"/vx/anything", true},          {"/v1/anything", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(path_in_scope(scope, c.path, std::nullopt), c.allowed);
  }
}

}  // namespace
}  // namespace orvanta
