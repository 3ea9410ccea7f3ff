// The Linux hand-off against stand-ins for xdg-open, gdbus and a named program, put first on PATH.
// Each stand-in records the arguments it received, so the tests see exactly what the system would.

#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <signal.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/os/linux/file_uri.h"
#include "platform/os_services.h"
#include "runtime/worker_pool.h"

namespace orvanta {
namespace {

namespace fs = std::filesystem;

// A folder of stand-in programs first on PATH for the length of one test.
class RecordingPath : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() /
              ("opener-path-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    const char* path = std::getenv("PATH");
    // Copied into a string at once, because the setenv call that follows may invalidate the
    // pointer from getenv.
    saved_path_ = path ? path : "";
    ::setenv("PATH", (folder_.string() + ":" + saved_path_).c_str(), 1);
  }
  void TearDown() override {
    ::setenv("PATH", saved_path_.c_str(), 1);
    fs::remove_all(folder_);
  }

  // A program that appends each argument, NUL-terminated, to <name>.args, then runs `tail`.
  void stand_in(const std::string& name, const std::string& tail = "exit 0") {
    const fs::path program = folder_ / name;
    std::ofstream(program) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\0' \"$a\" >> '"
                           << record(name).string() << "'; done\n"
                           << "printf '\\n' >> '" << record(name).string() << "'\n"
                           << tail << "\n";
    fs::permissions(program, fs::perms::owner_all);
  }

  fs::path record(const std::string& name) const { return folder_ / (name + ".args"); }

  // One entry per call, each the list of that call's arguments.
  std::vector<std::vector<std::string>> calls(const std::string& name) const {
    // The bytes "a", NUL, "b", NUL, line feed become one call with the arguments "a" and "b". A
    // missing file reads as empty text and gives no calls.
    std::ifstream in(record(name), std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::vector<std::string>> calls(1);
    std::string argument;
    for (const char c : text) {
      // A line feed ends a call only when no argument has begun; inside an argument it is ordinary
      // text. A recorded argument must therefore not start with one.
      if (c == '\n' && argument.empty()) {
        calls.emplace_back();
      } else if (c == '\0') {
        calls.back().push_back(argument);
        argument.clear();
      } else {
        argument += c;
      }
    }
    // Each line feed opens a list for the next call, so the last list is always an unused one.
    calls.pop_back();
    return calls;
  }

  // The pid a stand-in wrote, once it has written it.
  pid_t wait_for_pid_file(const fs::path& file) const {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    for (pid_t pid = 0; std::chrono::steady_clock::now() < deadline;
         std::this_thread::sleep_for(std::chrono::milliseconds(10))) {
      // The shell creates the file before echo fills it, so a failed read means "not yet" and is
      // tried again every 10 ms. After 10 s the result is 0.
      if (std::ifstream(file) >> pid) return pid;
    }
    return 0;
  }

  // A zombie keeps its /proc entry; a reaped child loses it.
  static bool reaped_in_time(pid_t pid) {
    const fs::path entry = "/proc/" + std::to_string(pid);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (fs::exists(entry) && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return !fs::exists(entry);
  }

  // With WNOHANG the call does not block: it returns 0 while children are running and fails with
  // ECHILD when there are none. A child that has ended but was not reaped also counts, and this
  // call reaps it.
  static bool has_children() { return ::waitpid(-1, nullptr, WNOHANG) != -1 || errno != ECHILD; }

  fs::path folder_;
  std::string saved_path_;
};

TEST_F(RecordingPath, TheTargetArrivesAsOneArgumentByteForByte) {
  stand_in("xdg-open");
  const std::string marker = (folder_ / "ran").string();
  // If a shell evaluated any part of this text, one of the touch commands could create the marker
  // file. The quotes, double space, line feed and "-x" would show splitting or rewriting of the
  // argument.
  const std::string hostile = "https://a.example/$(touch " + marker + ");touch " + marker +
                              " `touch " + marker + "` 'q' \"dq\" a  b\\ | > <\n-x";
  ASSERT_TRUE(platform::open_with_default(hostile, {}));
  EXPECT_EQ(calls("xdg-open"), (std::vector<std::vector<std::string>>{{hostile}}));
  EXPECT_FALSE(fs::exists(marker));
  EXPECT_FALSE(has_children());
}

TEST_F(RecordingPath, AFailedHandOffIsTheCommandsError) {
  stand_in("xdg-open", "exit 4");
  auto opened = platform::open_with_default("https://a.example/", {});
  ASSERT_FALSE(opened);
  EXPECT_EQ(opened.error(), "xdg-open exited with status 4");

  // Here $$ is the shell's own pid, so the program dies by a signal and has no exit status to
  // report.
  stand_in("viewer", "kill -TERM $$");
  auto killed = platform::open_with_program("viewer", "/tmp/a.txt", {});
  ASSERT_FALSE(killed);
  EXPECT_EQ(killed.error(), "viewer was ended by signal 15");
  EXPECT_EQ(calls("viewer"), (std::vector<std::vector<std::string>>{{"/tmp/a.txt"}}));

  // The program would see the text only up to the NUL, not the text that was checked.
  using namespace std::string_literals;
  // The s suffix keeps the full length; a plain literal would already end at the NUL when it is
  // converted to a string.
  auto cut = platform::open_with_default("https://a.example/\0.evil"s, {});
  ASSERT_FALSE(cut);
  EXPECT_EQ(cut.error(), "an argument for xdg-open holds a NUL character");
  // Still one call, the one from the start of the test: the text with the NUL was refused before
  // the program was started.
  EXPECT_EQ(calls("xdg-open").size(), 1u);

  auto missing = platform::open_with_program("no-such-program-for-the-opener", "/tmp/a.txt", {});
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.error(), "No such file or directory (os error 2)");
  EXPECT_FALSE(has_children());
}

TEST_F(RecordingPath, TheChildKeepsNoDescriptorOfOurs) {
  int pipe_ends[2];
  ASSERT_EQ(::pipe(pipe_ends), 0);  // deliberately without close-on-exec
  // The script looks for this descriptor number among its own open files and exits with 9 if it
  // inherited it, which turns a leaked descriptor into a failed hand-off.
  const std::string probe = std::to_string(pipe_ends[1]);
  stand_in("xdg-open", "if [ -e /proc/$$/fd/" + probe + " ]; then exit 9; fi");
  const auto opened = platform::open_with_default("https://a.example/", {});
  ::close(pipe_ends[0]);
  ::close(pipe_ends[1]);
  EXPECT_TRUE(opened) << opened.error();
}

TEST_F(RecordingPath, AProgramStillRunningHasStartedAndIsReapedLater) {
  // The pid is written before the sleep, so the test can find the process while it is still
  // running and then watch it disappear.
  stand_in("viewer", "echo $$ > '" + (folder_ / "pid").string() + "'; sleep 1.5");
  const auto started = std::chrono::steady_clock::now();
  ASSERT_TRUE(platform::open_with_program("viewer", "/tmp/a.txt", {}));
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(2));

  const pid_t pid = wait_for_pid_file(folder_ / "pid");
  ASSERT_GT(pid, 0);
  EXPECT_TRUE(reaped_in_time(pid));
}

TEST_F(RecordingPath, TheProgramsExitEndsAHandOffThatIsStillWaiting) {
  // An opener that would hold the worker for the whole of its 10 s patience.
  stand_in("xdg-open", "echo $$ > '" + (folder_ / "pid").string() + "'; exec sleep 30");
  // Declared before the pool, so it outlives the worker that sets it. The optional lets the test
  // destroy the pool at a chosen moment.
  std::promise<Result<void>> answer;
  std::optional<WorkerPool> pool;
  pool.emplace();
  pool->spawn([&answer](StopToken stop) {
    answer.set_value(platform::open_with_default("https://a.example/", std::move(stop)));
  });
  // Once the pid is there, the opener is known to be running. Because exec replaces the shell with
  // sleep under the same pid, the later signal reaches the sleeper itself.
  const pid_t pid = wait_for_pid_file(folder_ / "pid");
  // Has to be fatal: kill with pid 0 would signal the test's own process group.
  ASSERT_GT(pid, 0);

  const auto begun = std::chrono::steady_clock::now();
  // Destroying the pool has to pass the stop on to the waiting hand-off, otherwise this would last
  // far longer than the three seconds allowed below.
  pool.reset();
  EXPECT_LT(std::chrono::steady_clock::now() - begun, std::chrono::seconds(3));
  const auto answered = answer.get_future().get();
  ASSERT_FALSE(answered);
  EXPECT_EQ(answered.error(), "stopped waiting for xdg-open: the program is exiting");

  // The opener is left to finish on its own, and is reaped when it does.
  ASSERT_EQ(::kill(pid, SIGTERM), 0);
  EXPECT_TRUE(reaped_in_time(pid));
}

TEST_F(RecordingPath, RevealAsksTheFileManagerWithEncodedUris) {
  stand_in("gdbus");
  stand_in("xdg-open");
  const fs::path folder = "/tmp/it's a \"folder\"";
  ASSERT_TRUE(platform::reveal_items(folder, {folder / "a,b.txt", folder / "c\\d ]['.txt"}, {}));
  const auto gdbus = calls("gdbus");
  ASSERT_EQ(gdbus.size(), 1u);
  ASSERT_GE(gdbus[0].size(), 2u);
  // Counted from the end, so the options before it do not matter. The URIs stand in single quotes
  // inside a list, and since quotes, commas, backslashes and brackets are percent-encoded, a file
  // name cannot end its string or add an item.
  EXPECT_EQ(gdbus[0][gdbus[0].size() - 2],
            "['file:///tmp/it%27s%20a%20%22folder%22/a%2Cb.txt', "
            "'file:///tmp/it%27s%20a%20%22folder%22/c%5Cd%20%5D%5B%27.txt']");
  EXPECT_EQ(gdbus[0].back(), "''");
  EXPECT_NE(std::find(gdbus[0].begin(), gdbus[0].end(), "org.freedesktop.FileManager1.ShowItems"),
            gdbus[0].end());
  // The file manager answered, so the folder was not opened as well.
  EXPECT_TRUE(calls("xdg-open").empty());
}

// When gdbus fails, its error is dropped and the folder itself is opened, without selecting the
// file. Only if that fails too does the caller get an error, and it is the one from xdg-open.
TEST_F(RecordingPath, RevealOpensTheFolderWhenNoFileManagerAnswers) {
  stand_in("gdbus", "exit 1");
  stand_in("xdg-open");
  ASSERT_TRUE(platform::reveal_items("/tmp/some folder", {"/tmp/some folder/a.txt"}, {}));
  EXPECT_EQ(calls("xdg-open"), (std::vector<std::vector<std::string>>{{"/tmp/some folder"}}));

  stand_in("xdg-open", "exit 2");
  auto failed = platform::reveal_items("/tmp/some folder", {"/tmp/some folder/a.txt"}, {});
  ASSERT_FALSE(failed);
  EXPECT_EQ(failed.error(), "xdg-open exited with status 2");
}

// The slash is kept as the path separator, and "%" becomes "%25" so that decoding gives back the
// same name. Encoding goes byte by byte: "é" turns into two escapes, and a byte that is not valid
// UTF-8 still gets its own.
TEST(FileUri, EncodesEveryByteOutsideTheUnreservedSet) {
  EXPECT_EQ(linux_backend::file_uri("/a-b_c.d~/E9/"), "file:///a-b_c.d~/E9/");
  EXPECT_EQ(linux_backend::file_uri("/x y/%/caf\xc3\xa9/\xff"), "file:///x%20y/%25/caf%C3%A9/%FF");
}

}  // namespace
}  // namespace orvanta
