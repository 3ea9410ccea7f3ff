// The link opener's commands up to the system hand-off, which a recorder stands in for: argument
// errors, scope refusals and what reaches the system.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "invoke_test_support.h"
#include "opener/opener_commands.h"
#include "opener/opener_requests.h"
#include "opener/opener_table.h"

namespace orvanta {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Every call that reaches the system, as one line each.
struct HandOffRecorder {
  // A call is recorded before its outcome is decided, so a hand-off that fails shows up here as
  // well.
  std::vector<std::string> calls;
  std::string failure;  // when set, every hand-off fails with it

  // The three callbacks capture this recorder by pointer, so it must stay in place for as long as
  // the returned object is used. They read failure when they are called, not when they are made.
  SystemHandOff hand_off() {
    return {
        [this](const std::string& target, StopToken) -> Result<void> {
          calls.push_back("default " + target);
          return outcome();
        },
        [this](const std::string& program, const std::string& target, StopToken) -> Result<void> {
          calls.push_back(program + " " + target);
          return outcome();
        },
        [this](const fs::path& folder, const std::vector<fs::path>& items,
               StopToken) -> Result<void> {
          // The folder is written in full and the items by file name only, which shows the
          // grouping and the order in one line, such as "reveal /tmp/x/one: a.txt b.txt".
          std::string call = "reveal " + folder.string() + ":";
          for (const auto& item : items) call += " " + item.filename().string();
          calls.push_back(call);
          return outcome();
        },
    };
  }

 private:
  Result<void> outcome() const {
    if (failure.empty()) return {};
    return make_error(failure);
  }
};

// Each value must be a well-formed scope entry, because the decoded result is taken without a
// check.
OpenerScope scope_of(const std::vector<json>& allow) {
  OpenerScope scope;
  for (const json& value : allow) scope.allow.push_back(decode_opener_scope_entry(value).value());
  return scope;
}

// A folder of its own under the system's temporary folder, removed afterwards.
class TempFolder {
 public:
  TempFolder() {
    // The test's name keeps the folders of different tests apart. current_test_info() is null
    // outside a running test, so this class can only be constructed inside one.
    path_ = fs::temp_directory_path() /
            ("opener-test-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
             "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what an earlier run may have left under the same name if it ended before its
    // destructor ran.
    fs::remove_all(path_);
    fs::create_directories(path_);
    // The system's temporary folder may itself be reached through a symbolic link. The reveal
    // command reports canonical paths, so the expected strings must start from one too; the folder
    // has to exist before it can be resolved.
    path_ = fs::canonical(path_);
  }
  ~TempFolder() { fs::remove_all(path_); }
  const fs::path& path() const { return path_; }
  // Creates missing parent folders, so "one/a.txt" works in an empty folder. The temporary stream
  // closes at the end of its statement, so the file is complete on return.
  fs::path file(const std::string& relative) const {
    const fs::path full = path_ / relative;
    fs::create_directories(full.parent_path());
    std::ofstream(full) << "x";
    return full;
  }

 private:
  fs::path path_;
};

TEST(OpenerCommands, OpenUrlHandsOnOnlyWhatTheScopeAllows) {
  const OpenerScope scope = scope_of({{{"url", "https://*"}}, {{"url", "mailto:*"}}});
  HandOffRecorder system;
  EXPECT_TRUE(open_url(scope, "https://a.example/x y//z", std::nullopt, system.hand_off()));
  EXPECT_TRUE(open_url(scope, "mailto:a@b.example", std::nullopt, system.hand_off()));

  const std::pair<std::string, std::optional<std::string>> refused[] = {
      {"ftp://a.example", std::nullopt}, {"", std::nullopt}, {"https://a.example", "firefox"}};
  const char* texts[] = {"Not allowed to open url ftp://a.example", "Not allowed to open url ",
                         "Not allowed to open url https://a.example with firefox"};
  for (std::size_t i = 0; i < std::size(refused); ++i) {
    auto opened = open_url(scope, refused[i].first, refused[i].second, system.hand_off());
    ASSERT_FALSE(opened);
    EXPECT_EQ(opened.error(), texts[i]);
  }
  // What leaves is the serialised URL, never the page's text.
  EXPECT_EQ(system.calls, (std::vector<std::string>{"default https://a.example/x%20y//z",
                                                    "default mailto:a@b.example"}));

  // The scope sees the URL as written and as handed on: a deny entry for either refuses, and an
  // allow entry must let both through. An unsafe URL is refused whatever the scope.
  const OpenerScope denying_handed = [] {
    OpenerScope denying = scope_of({{{"url", "https://*"}}});
    denying.deny = scope_of({{{"url", "https://a.example/"}}}).allow;
    return denying;
  }();
  const OpenerScope allowing_any = scope_of({{{"url", "*"}}});
  HandOffRecorder unused;
  for (const auto& [scope_in_use, url] : std::vector<std::pair<const OpenerScope*, std::string>>{
           {&denying_handed, "https://a.example"},
           {&allowing_any, "http://user:pass@host/"},
           {&allowing_any, "mailto:x@y?attach=/etc/passwd"},
           {&allowing_any, "https://x/\r\n--help"}}) {
    auto opened = open_url(*scope_in_use, url, std::nullopt, unused.hand_off());
    ASSERT_FALSE(opened) << url;
    EXPECT_EQ(opened.error(), "Not allowed to open url " + url);
  }
  EXPECT_FALSE(open_url(scope_of({{{"url", "https://a.example"}}}), "https://a.example", std::nullopt,
                        unused.hand_off()));
  EXPECT_TRUE(unused.calls.empty());

  // A named program allowed by the entry gets the URL; its failure is the command's.
  HandOffRecorder failing;
  failing.failure = "firefox exited with status 1";
  auto opened = open_url(scope_of({{{"url", "https://*"}, {"app", "firefox"}}}),
                         "https://a.example", "firefox", failing.hand_off());
  ASSERT_FALSE(opened);
  EXPECT_EQ(opened.error(), "firefox exited with status 1");
  EXPECT_EQ(failing.calls, std::vector<std::string>{"firefox https://a.example/"});
}

TEST(OpenerCommands, OpenPathChecksAndHandsOnTheNormalAbsolutePath) {
  const OpenerScope scope = scope_of({{{"path", "/srv/shared/*"}}});
  HandOffRecorder system;
  // The path is normalised to /srv/shared/a/b.txt before the hand-off, and the "*" of the entry
  // also matches across the "/" in "a/b.txt".
  EXPECT_TRUE(open_path(scope, "/srv/shared/./a//b.txt", std::nullopt, system.hand_off()));
  // The first path begins with /srv/shared/ as text but normalises to /etc/passwd, so the scope
  // must be checked after normalising. The refusal still quotes the path as the caller gave it.
  const char* refused[] = {"/srv/shared/../../etc/passwd", "/srv/other", ""};
  for (const char* path : refused) {
    auto opened = open_path(scope, path, std::nullopt, system.hand_off());
    ASSERT_FALSE(opened);
    EXPECT_EQ(opened.error(), std::string("Not allowed to open path ") + path);
  }
  auto named = open_path(scope, "/srv/shared/a", "gimp", system.hand_off());
  ASSERT_FALSE(named);
  EXPECT_EQ(named.error(), "Not allowed to open path /srv/shared/a with gimp");
  EXPECT_EQ(system.calls, std::vector<std::string>{"default /srv/shared/a/b.txt"});
}

TEST(OpenerCommands, RevealGroupsCanonicalPathsByFolderInFirstSeenOrder) {
  TempFolder temp;
  const fs::path a = temp.file("one/a.txt");
  const fs::path b = temp.file("one/b.txt");
  const fs::path c = temp.file("two/c.txt");
  // Gives c.txt a second path, link/c.txt, whose canonical folder is "two".
  fs::create_directory_symlink(temp.path() / "two", temp.path() / "link");
  HandOffRecorder system;
  const std::string one = (temp.path() / "one").string();
  const std::string two = (temp.path() / "two").string();

  // The second path resolves to one/b.txt, so both items share a folder and are shown by a single
  // call.
  ASSERT_TRUE(reveal_item_in_dir({a.string(), (temp.path() / "two/../one/b.txt").string()},
                                 system.hand_off()));
  EXPECT_EQ(system.calls, std::vector<std::string>{"reveal " + one + ": a.txt b.txt"});

  // The recorder only ever appends, so the calls of the first part are dropped before the second.
  system.calls.clear();
  ASSERT_TRUE(reveal_item_in_dir({(temp.path() / "link/c.txt").string(), a.string(), b.string(),
                                  (temp.path() / "one").string()},
                                 system.hand_off()));
  // Groups come in the order in which their folders were first seen: "two" through the link, then
  // "one", then the temporary folder. The last path is the folder "one" itself, which is shown as
  // an item in its parent and not opened.
  EXPECT_EQ(system.calls, (std::vector<std::string>{"reveal " + two + ": c.txt",
                                                    "reveal " + one + ": a.txt b.txt",
                                                    "reveal " + temp.path().string() + ": one"}));
}

TEST(OpenerCommands, RevealFailsBeforeShowingAnythingOrSucceedsAtOnce) {
  TempFolder temp;
  const fs::path a = temp.file("a.txt");
  HandOffRecorder system;
  // An empty list succeeds without any hand-off, as the check on calls further down confirms.
  EXPECT_TRUE(reveal_item_in_dir({}, system.hand_off()));

  // The existing file comes first, so this would record a call if items were shown as they were
  // resolved. All paths must resolve before the first hand-off.
  auto missing =
      reveal_item_in_dir({a.string(), (temp.path() / "missing").string()}, system.hand_off());
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.error(), "No such file or directory (os error 2)");

  // The root exists and resolves, but there is no folder to show it in.
  auto root = reveal_item_in_dir({"/"}, system.hand_off());
  ASSERT_FALSE(root);
  EXPECT_EQ(root.error(), "Path doesn't have a parent: /");
  EXPECT_TRUE(system.calls.empty());

  system.failure = "No file manager";
  auto failed = reveal_item_in_dir({a.string()}, system.hand_off());
  ASSERT_FALSE(failed);
  EXPECT_EQ(failed.error(), "No file manager");
}

TEST(OpenerCommands, RequestsRejectBadArgumentsWithTheCommandsTexts) {
  struct Case {
    const char* command;
    InvokePayload payload;
    std::string rejection;
  };
  // The rows cover a missing key, values of the wrong type and payloads that are not objects. A
  // JSON array has no keys, so it gives the same text as a missing key. In a list of paths the
  // error names the element at fault, here the 7 and not the valid "/tmp" before it.
  const Case cases[] = {
      {"open_url", json::object(),
       "invalid args `url` for command `open_url`: command open_url missing required key url"},
      {"open_url", json{{"url", 5}},
       "invalid args `url` for command `open_url`: invalid type: integer `5`, expected a string"},
      {"open_url", json{{"url", "https://a.example"}, {"with", true}},
       "invalid args `with` for command `open_url`: invalid type: boolean `true`, expected a "
       "string"},
      {"open_path", testing::bytes_of("/tmp"),
       "invalid args `path` for command `open_path`: command open_path expected a value for key "
       "path but the IPC call used a bytes payload"},
      {"reveal_item_in_dir", json{{"paths", "/tmp"}},
       "invalid args `paths` for command `reveal_item_in_dir`: invalid type: string \"/tmp\", "
       "expected a sequence"},
      {"reveal_item_in_dir", json{{"paths", json::array({"/tmp", 7})}},
       "invalid args `paths` for command `reveal_item_in_dir`: invalid type: integer `7`, expected "
       "a string"},
      {"reveal_item_in_dir", json::array({"/tmp"}),
       "invalid args `paths` for command `reveal_item_in_dir`: command reveal_item_in_dir missing "
       "required key paths"},
  };
  HandOffRecorder system;
  int scope_lookups = 0;
  // This lookup would succeed and allow https URLs, so the rejections can only come from the
  // arguments.
  const OpenerScopeLookup lookup = [&]() -> Result<OpenerScope> {
    ++scope_lookups;
    return scope_of({{{"url", "https://*"}}});
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rejection);
    EXPECT_EQ(run_opener_command(c.command, c.payload, lookup, system.hand_off()),
              InvokeOutcome::rejected_text(c.rejection));
  }
  // Arguments are decoded before the scope is fetched, so a bad request never gets as far as the
  // lookup.
  EXPECT_EQ(scope_lookups, 0);
  EXPECT_TRUE(system.calls.empty());
}

TEST(OpenerCommands, RequestsResolveWithNullOrCarryTheScopesFailure) {
  HandOffRecorder system;
  const OpenerScopeLookup allowing = [] {
    return Result<OpenerScope>(scope_of({{{"url", "https://*"}}}));
  };
  EXPECT_EQ(run_opener_command("open_url", json{{"url", "https://a.example"}, {"with", nullptr}},
                               allowing, system.hand_off()),
            InvokeOutcome::resolved(nullptr));
  EXPECT_EQ(run_opener_command("reveal_item_in_dir", json{{"paths", json::array()}}, allowing,
                               system.hand_off()),
            InvokeOutcome::resolved(nullptr));
  EXPECT_EQ(system.calls, std::vector<std::string>{"default https://a.example/"});

  const OpenerScopeLookup broken = [] {
    return Result<OpenerScope>(make_error("error deserializing scope: bad entry"));
  };
  EXPECT_EQ(
      run_opener_command("open_url", json{{"url", "https://a.example"}}, broken, system.hand_off()),
      InvokeOutcome::rejected_text("error deserializing scope: bad entry"));
  const auto is_opener_command = [](std::string_view command) {
    for (const auto& row : opener_table::kOpenerCommands) {
      if (row.name == command) return true;
    }
    return false;
  };
  EXPECT_TRUE(is_opener_command("open_url"));
  EXPECT_FALSE(is_opener_command("open"));
  EXPECT_FALSE(is_opener_command("Open_url"));
}

}  // namespace
}  // namespace orvanta
