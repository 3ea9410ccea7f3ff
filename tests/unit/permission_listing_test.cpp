// The listing shipped beside the program, read as the build wrote it: it must say exactly what the
// compiled table grants.

#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "bridge/permissions/permission_table.h"

namespace orvanta {
namespace {

// Reads the generated command listing as plain text and holds it against the permission table
// linked into the test. One test parses the plugin lines back into records and compares the
// locally allowed commands with the table's keys; the other two search the text for exact lines.
// Each test loads the file anew, and a file that cannot be opened gives an empty string, which the
// first test reports before it looks at the contents.
std::string listing_text() {
  // Binary mode leaves line endings as they are on disk, so expected lines ending in a bare line
  // feed would not match a listing written with carriage returns.
  std::ifstream in(ORVANTA_PERMISSION_LISTING, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

struct ListedCommand {
  std::string command;
  bool local_allowed = false;
  bool remote_allowed = false;
};

// The command lines of the listing, as a reviewer would read them.
std::vector<ListedCommand> listed_commands(const std::string& text) {
  // The plugin: prefix leaves out lines such as the one for `greet`. The optional tail starting at
  // the semicolon lets a line that carries a scope, such as the opener's, still match as a whole.
  const std::regex line("^- `(plugin:[^`]+)`: `main` local (allowed|refused), `main` remote "
                        "(allowed|refused)(;.*)?$");
  std::vector<ListedCommand> commands;
  std::istringstream lines(text);
  for (std::string current; std::getline(lines, current);) {
    std::smatch match;
    // Headings, tables and other prose fall through here without an error, so a change in the line
    // format shows up as missing commands in the set comparison.
    if (!std::regex_match(current, match, line)) continue;
    commands.push_back({match[1], match[2] == "allowed", match[3] == "allowed"});
  }
  return commands;
}

TEST(PermissionListing, SaysWhatTheCompiledTableGrants) {
  const std::string text = listing_text();
  ASSERT_FALSE(text.empty()) << "no listing at " << ORVANTA_PERMISSION_LISTING;
  EXPECT_NE(text.find("| `main` | 88 allowed | 0 allowed |"), std::string::npos) << text;

  const auto commands = listed_commands(text);
  std::set<std::string> allowed_locally;
  for (const ListedCommand& listed : commands) {
    EXPECT_FALSE(listed.remote_allowed) << listed.command;
    if (listed.local_allowed) allowed_locally.insert(listed.command);
  }
  std::set<std::string> granted;
  for (const auto& [command, entries] : compiled_permission_table().allowed) granted.insert(command);
  // Equal sets rule out both a grant the listing omits and a listed grant the table lacks.
  EXPECT_EQ(allowed_locally, granted);
  EXPECT_EQ(allowed_locally.size(), 88u);
  // Every command of the manifests is listed, refused ones included.
  EXPECT_GT(commands.size(), granted.size());
}

TEST(PermissionListing, NamesTheRefusalsAndTheUncheckedCommands) {
  const std::string text = listing_text();
  for (const char* line : {
           "- `plugin:window|title`: `main` local allowed, `main` remote refused\n",
           "- `plugin:window|set_title`: `main` local refused, `main` remote refused\n",
           "- `plugin:opener|open_path`: `main` local refused, `main` remote refused\n",
           "- `plugin:tray|new`: `main` local allowed, `main` remote refused\n",
           "- `greet` (the program's own command): allowed to every page, local or remote, in "
           "every window\n",
           "- `plugin:__CHANNEL__|fetch` (fetches data already sent to the page): allowed to every "
           "page, local or remote, in every window\n",
       }) {
    // The newline at the end of each expected line pins its end: a scope added after "refused"
    // would make the search fail.
    EXPECT_NE(text.find(line), std::string::npos) << line;
  }
}

TEST(PermissionListing, ShowsTheOpenersUrlScopeOnItsGrantedCommands) {
  const std::string text = listing_text();
  const std::string scope =
      "; scope of `opener`: allow `{\"url\":\"mailto:*\"}`, `{\"url\":\"tel:*\"}`, "
      "`{\"url\":\"http://*\"}`, `{\"url\":\"https://*\"}`; deny none\n";
  EXPECT_NE(text.find("- `plugin:opener|open_url`: `main` local allowed, `main` remote refused" + scope),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("- `plugin:opener|reveal_item_in_dir`: `main` local allowed, `main` remote "
                      "refused" + scope),
            std::string::npos);
}

}  // namespace
}  // namespace orvanta
