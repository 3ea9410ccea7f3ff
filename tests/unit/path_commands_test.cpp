/*
 * Runs the path commands directly, without a page or a running application, and compares whole
 * outcomes, refusal texts included. Each test passes a command name and a payload to
 * run_path_command together with a context that supplies path rules, base folders, the application
 * identifier and the current folder. The fixture fills that context with fixed values, so that
 * answers do not depend on the machine, and single tests replace a part of it before running
 * commands.
 */
#include <gtest/gtest.h>

#include <string>

#include "groups/builtin_tables.h"
#include "path/path_commands.h"

namespace orvanta {
namespace {

using nlohmann::json;

// Every base folder under /base except Videos, which this system does not have.
class FixedFolders final : public BaseFolderSource {
 public:
  // The folder's number in BaseFolder becomes its name, so the expected answers below depend on
  // the order of that enumeration. Reordering it changes them.
  std::optional<std::filesystem::path> locate(BaseFolder folder) const override {
    if (folder == BaseFolder::Videos) return std::nullopt;
    return std::filesystem::path("/base/" + std::to_string(static_cast<int>(folder)));
  }
};

class PathCommands : public ::testing::Test {
 protected:
  // Takes JSON payloads; the test for a bytes payload calls run_path_command itself.
  InvokeOutcome run(std::string_view command, json payload) {
    return run_path_command(command, payload, context_);
  }

  // Stands before context_ because members are initialized in the order of their declaration and
  // context_ is built from it.
  FixedFolders folders_;
  // The rules are fixed to POSIX so that the expected texts hold on Windows as well, and the
  // current folder is a constant instead of the process's own.
  PathCommandContext context_{PathRules::posix(), folders_, "com.vorix.app",
                              [] { return Result<std::string>("/work/here"); }};
};

InvokeOutcome answers(const json& value) { return InvokeOutcome::resolved(value); }
InvokeOutcome refuses(const std::string& text) { return InvokeOutcome::rejected_text(text); }

// In a//b/../c/ the doubled and the final slash vanish and b is cancelled by the two dots, leaving
// a/c. Resolving x, .., y starts from /work/here and gives /work/here/y. An empty list is refused
// by join, which has nothing to work on, but resolve answers with the current folder.
TEST_F(PathCommands, AnswerFromTheirArguments) {
  const struct {
    const char* command;
    json payload;
    InvokeOutcome expected;
  } cases[] = {
      {"basename", {{"path", "/a/b.txt"}}, answers("b.txt")},
      {"basename", {{"path", "/a/b.txt"}, {"ext", ".txt"}}, answers("b")},
      {"basename", {{"path", "/a/b.txt"}, {"ext", nullptr}}, answers("b.txt")},
      {"basename", {{"path", "/"}}, refuses(kNoFileNameText)},
      {"dirname", {{"path", "/a/b"}}, answers("/a")},
      {"dirname", {{"path", "/"}}, refuses(kNoParentText)},
      {"extname", {{"path", "a.tar.gz"}}, answers(".gz")},
      {"extname", {{"path", "a"}}, refuses(kNoExtensionText)},
      {"is_absolute", {{"path", "/a"}}, answers(true)},
      {"is_absolute", {{"path", ""}}, answers(false)},
      {"normalize", {{"path", "a//b/../c/"}}, answers("a/c")},
      {"normalize", {{"path", ""}}, refuses(kEmptyPathText)},
      {"join", {{"paths", {"a", "b", "../c"}}}, answers("a/c")},
      {"join", {{"paths", json::array()}}, refuses(kEmptyPathText)},
      {"resolve", {{"paths", {"x", "..", "y"}}}, answers("/work/here/y")},
      {"resolve", {{"paths", json::array()}}, answers("/work/here")},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(run(c.command, c.payload), c.expected) << c.command << " " << c.payload.dump();
  }
}

TEST_F(PathCommands, WrongOrMissingArgumentsGetTheArgumentErrorText) {
  // A value of the wrong type and a number out of range get different texts: "home" is an invalid
  // type, while 0 and 24, just outside 1 to 23, are invalid values. A null ext counts as absent in
  // the test above, but a null inside a list of paths is an error.
  const struct {
    const char* command;
    json payload;
    const char* expected;
  } cases[] = {
      {"basename", json::object(),
       "invalid args `path` for command `basename`: command basename missing required key path"},
      {"dirname", {{"path", 7}},
       "invalid args `path` for command `dirname`: invalid type: integer `7`, expected a string"},
      {"basename", {{"path", "a"}, {"ext", true}},
       "invalid args `ext` for command `basename`: invalid type: boolean `true`, expected a string"},
      {"join", {{"paths", "a/b"}},
       "invalid args `paths` for command `join`: invalid type: string \"a/b\", expected a sequence"},
      {"resolve", {{"paths", {"a", nullptr}}},
       "invalid args `paths` for command `resolve`: invalid type: null, expected a string"},
      {"resolve_directory", {{"path", "x"}},
       "invalid args `directory` for command `resolve_directory`: command resolve_directory "
       "missing required key directory"},
      {"resolve_directory", {{"directory", "home"}},
       "invalid args `directory` for command `resolve_directory`: invalid type: string \"home\", "
       "expected u32"},
      {"resolve_directory", {{"directory", 0}},
       "invalid args `directory` for command `resolve_directory`: invalid value: integer `0`, "
       "expected a folder kind from 1 to 23"},
      {"resolve_directory", {{"directory", 24}},
       "invalid args `directory` for command `resolve_directory`: invalid value: integer `24`, "
       "expected a folder kind from 1 to 23"},
      {"resolve_directory", {{"directory", 21}, {"path", 3}},
       "invalid args `path` for command `resolve_directory`: invalid type: integer `3`, expected "
       "a string"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(run(c.command, c.payload), refuses(c.expected)) << c.command << " " << c.payload.dump();
  }
  // A bytes payload has no keys at all, so even the first required argument cannot be looked up
  // and the text names the payload's form instead.
  EXPECT_EQ(run_path_command("normalize", std::vector<std::uint8_t>{1, 2}, context_),
            refuses("invalid args `path` for command `normalize`: command normalize expected a "
                    "value for key path but the IPC call used a bytes payload"));
}

TEST_F(PathCommands, HugeListsAndLongPathsAreRefusedBeforeAnyWork) {
  const std::string limit = std::to_string(kMaxPathBytes);
  const std::string longest(kMaxPathBytes, 'a');
  // A path of exactly the limit is accepted and one byte more is refused, which pins the boundary
  // from both sides.
  EXPECT_FALSE(run("normalize", {{"path", longest}}).is_rejected());
  EXPECT_EQ(run("normalize", {{"path", longest + "a"}}),
            refuses("invalid args `path` for command `normalize`: longer than " + limit + " bytes"));
  EXPECT_EQ(run("basename", {{"path", "a"}, {"ext", longest + "a"}}),
            refuses("invalid args `ext` for command `basename`: longer than " + limit + " bytes"));
  EXPECT_EQ(run("resolve_directory", {{"directory", 21}, {"path", longest + "a"}}),
            refuses("invalid args `path` for command `resolve_directory`: longer than " + limit +
                    " bytes"));

  // The parts together count, so that many short parts cannot build a long path.
  const json halves = {std::string(kMaxPathBytes / 2, 'a'), std::string(kMaxPathBytes / 2 + 1, 'b')};
  // With a limit of 10 the two parts would have 5 and 6 bytes: each is below the limit, but
  // together they make 11.
  EXPECT_EQ(run("join", {{"paths", halves}}),
            refuses("invalid args `paths` for command `join`: longer than " + limit + " bytes"));

  // This constructor builds an array of that many copies. Empty strings add no bytes of their own,
  // so it is the number of parts that gets the list refused.
  const json many(kMaxPathListLength + 1, "");
  EXPECT_EQ(run("resolve", {{"paths", many}}),
            refuses("invalid args `paths` for command `resolve`: more than " +
                    std::to_string(kMaxPathListLength) + " paths"));
  // A list of exactly the greatest length passes, and its one-byte parts stay within the byte
  // limit as well.
  const json most(kMaxPathListLength, "a");
  EXPECT_FALSE(run("join", {{"paths", most}}).is_rejected());
}

// On the system's own rules, since the folders are the system's own paths (the identifier and
// "logs" are added with its separator).
TEST_F(PathCommands, ResolveDirectoryJoinsThePathUnderTheFolder) {
  // Replaces the fixture's POSIX rules for this test alone, as the fixture is built anew for each
  // test.
  context_.rules = native_path_rules();
  // Turns the slashes of an expected path into the system's separator; where that is a slash
  // already, the text is unchanged.
  const auto native = [&](std::string path) {
    for (char& c : path) c = c == '/' ? context_.rules.separator : c;
    return answers(path);
  };
  // The kind sent by the page is not the folder's number in BaseFolder: kind 21 is folder 11 here.
  // A null or empty path counts as none, and the folder then comes back as located, which is why
  // these answers skip the separator conversion.
  EXPECT_EQ(run("resolve_directory", {{"directory", 21}}), answers("/base/11"));
  EXPECT_EQ(run("resolve_directory", {{"directory", 21}, {"path", nullptr}}), answers("/base/11"));
  EXPECT_EQ(run("resolve_directory", {{"directory", 21}, {"path", ""}}), answers("/base/11"));
  // Folder 1 gets the identifier and "logs" appended, and then the path, in which day is cancelled
  // by the two dots.
  EXPECT_EQ(run("resolve_directory", {{"directory", 17}, {"path", "day/../today.log"}}),
            native("/base/1/com.vorix.app/logs/today.log"));
  // The leading slash does not make the path absolute; it is still placed under the folder.
  EXPECT_EQ(run("resolve_directory", {{"directory", 11}, {"path", "/icons/ü.png"}}),
            native("/base/8/icons/ü.png"));
  // Kinds without a folder, and bases this system lacks, fail the same way with or without a path.
  for (int kind : {10, 19, 20, 22}) {
    EXPECT_EQ(run("resolve_directory", {{"directory", kind}}), refuses(kUnknownPath)) << kind;
    EXPECT_EQ(run("resolve_directory", {{"directory", kind}, {"path", "a"}}), refuses(kUnknownPath))
        << kind;
  }
}

TEST_F(PathCommands, ResolveReportsAnUnknownCurrentFolder) {
  // Join must still answer when the current folder cannot be found, since it works on its
  // arguments alone, while resolve passes the error's text on as its refusal.
  context_.current_folder = [] { return Result<std::string>(make_error("the current folder is unknown")); };
  EXPECT_EQ(run("resolve", {{"paths", {"a"}}}), refuses("the current folder is unknown"));
  EXPECT_EQ(run("join", {{"paths", {"a"}}}), answers("a"));
}

TEST(PathCommandNames, AreTheGroupsEight) {
  const auto is_path_command = [](std::string_view command) {
    return find_builtin_command("path", command) != nullptr;
  };
  for (const char* command : {"resolve_directory", "basename", "dirname", "extname", "is_absolute",
                              "join", "normalize", "resolve"}) {
    EXPECT_TRUE(is_path_command(command)) << command;
  }
  // Lookup needs the exact name: a capital letter or a trailing space is enough to miss.
  for (const char* command : {"", "sep", "resolveResource", "Join", "join "}) {
    EXPECT_FALSE(is_path_command(command)) << command;
  }
  // Together with the eight names found above, the size shows that the table holds no further
  // command.
  EXPECT_EQ(path_table::kPathCommands.size(), 8u);
}

}  // namespace
}  // namespace orvanta
