/*
 * Runs the path functions over tables of inputs, once under POSIX rules and once under Windows
 * rules, and compares each outcome with a written expectation. The rules are an argument of every
 * call, so both columns are checked on whichever system runs the tests. Functions that can fail
 * pass through `shown`, which folds a path or an error into one string, so one column can expect
 * either. The tests share only constants and may run in any order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "path/path_rules.h"

namespace orvanta {
namespace {

constexpr PathRules kPosix = PathRules::posix();
constexpr PathRules kWindows = PathRules::windows_rules();

// A result as one comparable text: the path, or "error: " and the failure.
std::string shown(const Result<std::string>& result) {
  // The value is read only on success and the error only on failure. The prefix must match the one
  // in the constants below, or each row that expects a failure would mismatch.
  return result ? *result : "error: " + result.error();
}

const std::string kEmpty = std::string("error: ") + kEmptyPathText;
const std::string kNoParent = std::string("error: ") + kNoParentText;
const std::string kNoFileName = std::string("error: ") + kNoFileNameText;
const std::string kNoExtension = std::string("error: ") + kNoExtensionText;

// One input and what each system's rules make of it.
struct Case {
  std::string input;
  std::string posix;
  std::string windows;
};

struct ListCase {
  std::vector<std::string> parts;
  std::string posix;
  std::string windows;
};

// The other tests build their expectations from these same constants, so a changed wording would
// pass there unnoticed. The literals here catch it.
TEST(PathRules, ErrorTextsAreFixed) {
  EXPECT_STREQ(kEmptyPathText, "path is empty");
  EXPECT_STREQ(kNoParentText, "path has no parent");
  EXPECT_STREQ(kNoFileNameText, "path has no file name");
  EXPECT_STREQ(kNoExtensionText, "path has no extension");
}

// "." and repeated separators vanish, and ".." removes the name before it: "/a/./b/../c" becomes
// "/a/c". At a root ".." is dropped, while a relative path keeps it, so "a/../.." gives "..". A
// path with nothing left becomes ".". POSIX rules treat a backslash as part of a name. On Windows
// "C:..\a" has a drive but no root, so its ".." must stay.
TEST(PathRules, Normalize) {
  const Case cases[] = {
      {"", kEmpty, kEmpty},
      {".", ".", "."},
      {"..", "..", ".."},
      {"/", "/", "\\"},
      {"a/b/", "a/b", "a\\b"},
      {"a//b///c", "a/b/c", "a\\b\\c"},
      {"/a/./b/../c", "/a/c", "\\a\\c"},
      {"/../a", "/a", "\\a"},
      {"a/..", ".", "."},
      {"a/../..", "..", ".."},
      {"../a/../../b", "../../b", "..\\..\\b"},
      {"/é/ü/../日本", "/é/日本", "\\é\\日本"},
      {"a\\b", "a\\b", "a\\b"},
      {"C:\\a\\..\\b", "C:\\a\\..\\b", "C:\\b"},
      {"C:/x//y/", "C:/x/y", "C:\\x\\y"},
      {"c:", "c:", "c:."},
      {"C:..\\a", "C:..\\a", "C:..\\a"},
      {"C:\\..", "C:\\..", "C:\\"},
      {"\\\\server\\share\\a\\..\\", "\\\\server\\share\\a\\..\\", "\\\\server\\share\\"},
      {"//server/share/../x", "/server/x", "\\\\server\\share\\x"},
      // A relative path stays relative even when what is left looks like a drive.
      {"a\\..\\C:\\b", "a\\..\\C:\\b", ".\\C:\\b"},
      {".\\C:", ".\\C:", ".\\C:"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(shown(normalize_path(c.input, kPosix)), c.posix) << c.input;
    EXPECT_EQ(shown(normalize_path(c.input, kWindows)), c.windows) << c.input;
  }
}

// Empty parts are skipped, and a later part with a leading separator does not restart the path:
// "a" and "/b" give "a/b". The joined text is then normalized, so "a", "..", "..", "c" gives
// "../c".
TEST(PathRules, Join) {
  const ListCase cases[] = {
      {{}, kEmpty, kEmpty},
      {{"", ""}, kEmpty, kEmpty},
      {{".", "."}, ".", "."},
      {{"a", "", "b"}, "a/b", "a\\b"},
      {{"/a/", "/b/"}, "/a/b", "\\a\\b"},
      {{"a", "/b"}, "a/b", "a\\b"},
      {{"a", "..", "..", "c"}, "../c", "..\\c"},
      {{"/", ".."}, "/", "\\"},
      // Two parts never meet as a share's leading "\\".
      {{"\\", "server", "share"}, "\\/server/share", "\\server\\share"},
      {{"C:", "a"}, "C:/a", "C:\\a"},
      {{"日本", "語.txt"}, "日本/語.txt", "日本\\語.txt"},
  };
  for (const ListCase& c : cases) {
    // The parts are a vector, which has no stream output of its own, so PrintToString names the
    // failing row.
    EXPECT_EQ(shown(join_paths(c.parts, kPosix)), c.posix) << testing::PrintToString(c.parts);
    EXPECT_EQ(shown(join_paths(c.parts, kWindows)), c.windows) << testing::PrintToString(c.parts);
  }
}

// Unlike joining, an absolute part replaces what came before it. On Windows "D:rel" names another
// drive and starts at its root, while "c:rel" matches the current drive regardless of case and
// continues from the current folder. Climbing stops at the root of a drive or share.
TEST(PathRules, ResolveStartsFromTheCurrentFolder) {
  const ListCase cases[] = {
      {{}, "/home/u/work", "C:\\Users\\u"},
      {{"", "a", "", "b/"}, "/home/u/work/a/b", "C:\\Users\\u\\a\\b"},
      {{"..", "..", "..", "..", ".."}, "/", "C:\\"},
      {{"/x", "y"}, "/x/y", "C:\\x\\y"},  // "\x" keeps the drive the path has reached
      {{"/a", "/b"}, "/b", "C:\\b"},
      {{"D:\\d", "e"}, "/home/u/work/D:\\d/e", "D:\\d\\e"},
      {{"D:rel"}, "/home/u/work/D:rel", "D:\\rel"},
      {{"c:rel"}, "/home/u/work/c:rel", "C:\\Users\\u\\rel"},
      {{"\\\\srv\\sh\\x", "..", ".."}, "/home/u", "\\\\srv\\sh\\"},
      {{"\\\\srv\\sh\\x", "\\y"}, "/home/u/work/\\\\srv\\sh\\x/\\y", "\\\\srv\\sh\\y"},
      {{"ü", "./写真"}, "/home/u/work/ü/写真", "C:\\Users\\u\\ü\\写真"},
  };
  for (const ListCase& c : cases) {
    // The current folder is passed in, so the result does not depend on where the tests run.
    EXPECT_EQ(shown(resolve_paths(c.parts, "/home/u/work", kPosix)), c.posix)
        << testing::PrintToString(c.parts);
    EXPECT_EQ(shown(resolve_paths(c.parts, "C:\\Users\\u", kWindows)), c.windows)
        << testing::PrintToString(c.parts);
  }
}

// Trailing separators are ignored, so "a//b//" gives "b". A bare root, drive or share has no name
// and fails under Windows rules, while POSIX rules see "C:\" as an ordinary name.
TEST(PathRules, Basename) {
  const Case cases[] = {
      {"", kEmpty, kEmpty},
      {"/", kNoFileName, kNoFileName},
      {"//", kNoFileName, kNoFileName},
      {".", ".", "."},
      {"..", "..", ".."},
      {"/a/b.txt", "b.txt", "b.txt"},
      {"a/b/", "b", "b"},
      {"a//b//", "b", "b"},
      {"C:\\dir\\f.txt", "C:\\dir\\f.txt", "f.txt"},
      {"C:\\", "C:\\", kNoFileName},
      {"C:", "C:", kNoFileName},
      {"\\\\server\\share", "\\\\server\\share", kNoFileName},
      {"/ü/日本.md", "日本.md", "日本.md"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(shown(path_basename(c.input, kPosix)), c.posix) << c.input;
    EXPECT_EQ(shown(path_basename(c.input, kWindows)), c.windows) << c.input;
  }
}

// The suffix is compared as plain text, not as an extension: removing "txt" from "b.txt" leaves
// "b.". A name equal to the suffix is kept, since removal would leave nothing.
TEST(PathRules, BasenameRemovesASuffixOnlyFromALongerName) {
  struct SuffixCase {
    std::string path, suffix, expected;
  };
  const SuffixCase cases[] = {
      {"/a/b.txt", ".txt", "b"},
      {"/a/b.txt/", ".txt", "b"},
      {"b.txt", "txt", "b."},
      {".txt", ".txt", ".txt"},
      {"b.txt", ".md", "b.txt"},
      {"/ü/日本.md", ".md", "日本"},
      {"/ü/日本.md", "本.md", "日"},
  };
  for (const SuffixCase& c : cases) {
    EXPECT_EQ(shown(path_basename(c.path, kPosix, c.suffix)), c.expected) << c.path;
  }
  // A suffix does not hide the failure of a path without a name.
  EXPECT_EQ(shown(path_basename("/", kPosix, std::string(".txt"))), kNoFileName);
}

// A single relative name has the parent ".", but a root has none and fails. The root's separator
// is kept, so "C:\a" gives "C:\", while the unrooted "C:a" gives just "C:".
TEST(PathRules, Dirname) {
  const Case cases[] = {
      {"", kEmpty, kEmpty},
      {"/", kNoParent, kNoParent},
      {"a", ".", "."},
      {".", ".", "."},
      {"..", ".", "."},
      {"./a", ".", "."},
      {"/a", "/", "/"},
      {"/a/b/", "/a", "/a"},
      {"a//b", "a", "a"},
      {"/日本/語", "/日本", "/日本"},
      {"C:\\", ".", kNoParent},
      {"C:\\a\\b", ".", "C:\\a"},
      {"C:\\a", ".", "C:\\"},
      {"C:a", ".", "C:"},
      {"\\\\srv\\sh\\x", ".", "\\\\srv\\sh\\"},
      {"\\\\srv\\sh", ".", kNoParent},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(shown(path_dirname(c.input, kPosix)), c.posix) << c.input;
    EXPECT_EQ(shown(path_dirname(c.input, kWindows)), c.windows) << c.input;
  }
}

// The extension starts at the last dot of the last name, so "a.tar.gz" gives ".gz" and "a." gives
// ".". A leading dot does not count, nor do names made only of dots. "/" reports a missing
// extension, not a missing file name.
TEST(PathRules, Extname) {
  const Case cases[] = {
      {"", kEmpty, kEmpty},
      {"a.txt", ".txt", ".txt"},
      {"a.tar.gz", ".gz", ".gz"},
      {"a.", ".", "."},
      {"dir/a.txt/", ".txt", ".txt"},
      {"写真.jpeg", ".jpeg", ".jpeg"},
      {"a", kNoExtension, kNoExtension},
      {".profile", kNoExtension, kNoExtension},
      {"..", kNoExtension, kNoExtension},
      {"...", kNoExtension, kNoExtension},
      {"/", kNoExtension, kNoExtension},
      {"dir.d/file", kNoExtension, kNoExtension},
      {"C:\\x.y\\z", ".y\\z", kNoExtension},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(shown(path_extname(c.input, kPosix)), c.posix) << c.input;
    EXPECT_EQ(shown(path_extname(c.input, kWindows)), c.windows) << c.input;
  }
}

// Windows needs a drive together with a root, or a share: "\a" lacks the drive and "C:a" lacks the
// root. An empty path is simply not absolute, and "~" gets no special meaning.
TEST(PathRules, IsAbsolute) {
  struct AbsoluteCase {
    std::string path;
    bool posix, windows;
  };
  const AbsoluteCase cases[] = {
      {"", false, false},       {".", false, false},        {"a/b", false, false},
      {"~/a", false, false},    {"/", true, false},         {"/a", true, false},
      {"\\a", false, false},    {"C:\\a", false, true},     {"c:/a", false, true},
      {"C:", false, false},     {"C:a", false, false},      {"\\\\srv\\sh", false, true},
      {"//srv/sh", true, true}, {"/日本", true, false},
  };
  for (const AbsoluteCase& c : cases) {
    EXPECT_EQ(is_absolute_path(c.path, kPosix), c.posix) << c.path;
    EXPECT_EQ(is_absolute_path(c.path, kWindows), c.windows) << c.path;
  }
}

}  // namespace
}  // namespace orvanta
