/*
 * Drives the opener and the helpers beneath it against the real Windows shell. The WindowsOpener
 * tests share a scratch folder, rebuilt before each one and removed after it, and check what
 * open_with_default, reveal_items and shell_execute return. The remaining tests need no files:
 * they compare error texts built from codes, and pass quoted arguments through the system's own
 * command line parser. Paths go in as UTF-8 or as filesystem paths, and failures come back as text
 * that is compared word for word.
 */
#include <gtest/gtest.h>

#include <windows.h>
#include <shellapi.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/os_services.h"
#include "platform/os/win32/shell_calls.h"
#include "platform/os/win32/system_error_text.h"
#include "platform/os/win32/wide_text.h"

namespace orvanta::platform {
namespace {

namespace fs = std::filesystem;
using windows_backend::to_utf8;

// The system's messages, as Windows words them and as Wine does.
const std::vector<std::string> kFileNotFound = {"The system cannot find the file specified.",
                                                "File not found."};
const std::vector<std::string> kAccessDenied = {"Access is denied.", "Access denied."};

// One of the system's messages, followed by the suffix.
testing::AssertionResult worded(const std::string& text, const std::vector<std::string>& messages,
                                const std::string& suffix = "") {
  // The match is exact, suffix included: with the suffix " (os error 2)", "File not found. (os
  // error 2)" passes, while the same message without its code fails.
  for (const auto& message : messages) {
    if (text == message + suffix) return testing::AssertionSuccess();
  }
  return testing::AssertionFailure() << "unexpected text: " << text;
}

class WindowsOpener : public testing::Test {
 protected:
  void SetUp() override {
    scratch_ = fs::temp_directory_path() / "orvanta-opener-test";
    // The folder's name is fixed, so whatever an interrupted run left there goes first; remove_all
    // does not fail when there is nothing to remove.
    fs::remove_all(scratch_);
    fs::create_directories(scratch_ / "folder");
    // The stream is a temporary, closed at the end of this statement, so the note is on disk
    // before the test body starts.
    std::ofstream(scratch_ / "folder" / "note.txt") << "note";
  }
  void TearDown() override { fs::remove_all(scratch_); }

  fs::path scratch_;
};

TEST_F(WindowsOpener, AnExistingProgramOpensWithTheDefaultHandler) {
  wchar_t system[MAX_PATH];
  // The system is asked for its directory, since Windows may be installed on another drive or
  // under another name. The size counts characters, not bytes.
  GetSystemDirectoryW(system, MAX_PATH);
  // A program that ends at once stands for any file the system knows how to open.
  EXPECT_TRUE(open_with_default(to_utf8((fs::path(system) / "hostname.exe").native()), {}));
}

TEST_F(WindowsOpener, AFolderOpensInTheFileManager) {
  EXPECT_TRUE(open_with_default(to_utf8((scratch_ / "folder").native()), {}));
}

TEST_F(WindowsOpener, RevealingAnItemOfAFolderSelectsIt) {
  EXPECT_TRUE(reveal_items(scratch_ / "folder", {scratch_ / "folder" / "note.txt"}, {}));
}

TEST_F(WindowsOpener, AnItemTheShellDoesNotKnowCannotBeRevealed) {
  // SetUp makes only note.txt, so the folder exists and the item alone is at fault; the error must
  // name the item's path.
  const fs::path missing = scratch_ / "folder" / "missing.txt";
  auto shown = reveal_items(scratch_ / "folder", {missing}, {});
  ASSERT_FALSE(shown);
  EXPECT_EQ(shown.error(), "Failed to convert path '" + to_utf8(missing.native()) + "' to ITEMIDLIST");

  // With no items given, the folder itself is what cannot be converted, and the error names it
  // instead.
  auto no_folder = reveal_items(scratch_ / "gone", {}, {});
  ASSERT_FALSE(no_folder);
  EXPECT_EQ(no_folder.error(),
            "Failed to convert path '" + to_utf8((scratch_ / "gone").native()) + "' to ITEMIDLIST");
}

// The opener's own call shows the system's error box for a missing file, as the user expects; the
// test asks the shell not to, and sees the same failure.
TEST_F(WindowsOpener, AMissingFileFailsWithTheSystemsTextAndCode) {
  windows_backend::ShellExecuteCall call;
  call.file = (scratch_ / "missing.txt").native();
  // Without this flag a failing call would put up a message box and hold the test until someone
  // closed it.
  call.flags = SEE_MASK_FLAG_NO_UI;
  auto opened = windows_backend::shell_execute(call);
  ASSERT_FALSE(opened);
  EXPECT_TRUE(worded(opened.error(), kFileNotFound, " (os error 2)"));
}

TEST(SystemErrorText, OsErrorsCarryTheirCodeAndShellErrorsOnlyTheirMessage) {
  EXPECT_TRUE(worded(windows_backend::os_error_text(ERROR_FILE_NOT_FOUND), kFileNotFound, " (os error 2)"));
  EXPECT_TRUE(worded(windows_backend::os_error_text(ERROR_ACCESS_DENIED), kAccessDenied, " (os error 5)"));
  // HRESULT_FROM_WIN32 turns code 2 into 0x80070002. The system's message is the same as for the
  // plain code, but no " (os error 2)" follows it.
  EXPECT_TRUE(worded(windows_backend::hresult_text(HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND)), kFileNotFound));
  // For a code with no system message the text gives the value in hexadecimal. The cast is needed
  // because HRESULT is signed and the literal does not fit its positive range.
  EXPECT_EQ(windows_backend::hresult_text(static_cast<HRESULT>(0xA0001234)), "Unknown error 0xA0001234");
}

TEST(QuoteArgument, TheProgramReadsBackTheSameText) {
  for (const wchar_t* text : {L"https://example.com/a b", L"C:\\Program Files\\x\\", L"say \"hi\"",
                                  L"a\\\\\"b", L"", L"tel:+1 555"}) {
    // The text goes second because CommandLineToArgvW reads the program name by simpler rules, in
    // which a backslash does not escape a quote.
    const std::wstring line = L"program.exe " + windows_backend::quote_argument(text);
    int count = 0;
    wchar_t** arguments = CommandLineToArgvW(line.c_str(), &count);
    ASSERT_NE(arguments, nullptr);
    // Two arguments mean the text stayed whole. For the path ending in a backslash, a closing
    // quote put straight after it would be read as an escaped quote, so that backslash has to be
    // doubled.
    ASSERT_EQ(count, 2) << to_utf8(line);
    EXPECT_EQ(std::wstring(arguments[1]), std::wstring(text)) << to_utf8(line);
    // The array and its strings are one allocation, so a single LocalFree releases both.
    LocalFree(arguments);
  }
}

}  // namespace
}  // namespace orvanta::platform
