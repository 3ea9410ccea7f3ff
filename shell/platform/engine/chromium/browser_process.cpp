/*
 * Starts Chromium with its command and event pipes on fds 3 and 4 and looks after it until it
 * ends. spawn makes the pipes and the argument list before the fork, the child rearranges its
 * descriptors and execs, and a ChildExit then watches the pid. The parent's pipe ends stay with
 * the object until a take call hands them over. The destructor kills the whole group unless the
 * process has ended or was let go.
 */
#include "platform/engine/chromium/browser_process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include "support/os_error.h"

namespace orvanta::linux_backend {
namespace {

std::string errno_text(const char* what) { return std::string(what) + ": " + os_error_text(errno); }

void close_if_open(int& fd) {
  if (fd >= 0) ::close(fd);
  // -1 marks an end that is closed or handed over, so a second close does nothing.
  fd = -1;
}

// In the child, between fork and exec: only async-signal-safe calls.
[[noreturn]] void exec_child(pid_t parent, int browser_in, int browser_out, int stderr_out,
                             const char* executable, char* const* argv) {
  ::setpgid(0, 0);
  ::prctl(PR_SET_PDEATHSIG, SIGKILL);
  if (::getppid() != parent) ::_exit(127);  // the parent died before the line above
  // Move the pipe ends out of the way first so the dup2 calls below cannot clobber one another.
  const int in_high = ::fcntl(browser_in, F_DUPFD, 10);
  const int out_high = ::fcntl(browser_out, F_DUPFD, 10);
  // /dev/null serves as standard input and output, and as standard error when no error pipe was
  // made.
  const int null_fd = ::open("/dev/null", O_RDWR);
  const int err_high = ::fcntl(stderr_out >= 0 ? stderr_out : null_fd, F_DUPFD, 10);
  if (in_high < 0 || out_high < 0 || err_high < 0 || null_fd < 0) ::_exit(127);
  ::dup2(null_fd, 0);
  ::dup2(null_fd, 1);
  ::dup2(err_high, 2);
  ::dup2(in_high, 3);
  ::dup2(out_high, 4);
  ::close_range(5, ~0U, 0);
  // The signal mask survives exec, so without this the browser would start with whatever signals
  // the parent had blocked.
  sigset_t none;
  sigemptyset(&none);
  ::sigprocmask(SIG_SETMASK, &none, nullptr);
  ::signal(SIGPIPE, SIG_DFL);
  ::execv(executable, argv);
  ::_exit(127);
}

}  // namespace

std::optional<std::filesystem::path> find_chromium(const std::string& path_variable) {
  std::size_t start = 0;
  while (start <= path_variable.size()) {
    const auto end = path_variable.find(':', start);
    const std::string folder =
        path_variable.substr(start, end == std::string::npos ? std::string::npos : end - start);
    // "/usr/bin::/bin" gives "/usr/bin", "" and "/bin"; the empty entry, which a shell reads as
    // the current folder, is skipped.
    if (!folder.empty()) {
      const auto candidate = std::filesystem::path(folder) / "chromium";
      // A folder named chromium passes the X_OK test when it can be searched, hence the second
      // test.
      if (::access(candidate.c_str(), X_OK) == 0 && !std::filesystem::is_directory(candidate)) {
        return candidate;
      }
    }
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return std::nullopt;
}

BrowserProcess::BrowserProcess(ChildExit exit, int command_fd, int event_fd, int stderr_fd)
    : exit_(std::move(exit)), command_fd_(command_fd), event_fd_(event_fd), stderr_fd_(stderr_fd) {}

Result<std::unique_ptr<BrowserProcess>> BrowserProcess::spawn(
    const std::filesystem::path& executable, const std::vector<std::string>& arguments, Errors errors) {
  int to_browser[2];
  int from_browser[2];
  int error_pipe[2] = {-1, -1};
  // O_CLOEXEC keeps these ends out of other programs the process starts; the copies dup2 makes in
  // the child lack the flag, so they survive exec.
  if (::pipe2(to_browser, O_CLOEXEC) != 0) return make_error(errno_text("pipe"));
  if (::pipe2(from_browser, O_CLOEXEC) != 0) {
    ::close(to_browser[0]);
    ::close(to_browser[1]);
    return make_error(errno_text("pipe"));
  }
  if (errors == Errors::piped && ::pipe2(error_pipe, O_CLOEXEC) != 0) {
    for (int fd : {to_browser[0], to_browser[1], from_browser[0], from_browser[1]}) ::close(fd);
    return make_error(errno_text("pipe"));
  }

  // Everything the child needs is built before fork: no allocation may happen after it.
  const std::string program = executable.string();
  std::vector<std::string> owned;
  owned.reserve(arguments.size() + 1);
  owned.push_back(program);
  owned.insert(owned.end(), arguments.begin(), arguments.end());
  // The pointers lead into the strings of `owned`, which must not change from here until exec.
  std::vector<char*> argv;
  for (auto& argument : owned) argv.push_back(argument.data());
  argv.push_back(nullptr);

  // Taken before the fork, so the child can compare it with getppid and notice that its parent has
  // died.
  const pid_t parent = ::getpid();
  const pid_t pid = ::fork();
  if (pid < 0) {
    // The text is built first because the closes below may change errno.
    const auto error = errno_text("fork");
    for (int fd : {to_browser[0], to_browser[1], from_browser[0], from_browser[1], error_pipe[0],
                   error_pipe[1]}) {
      if (fd >= 0) ::close(fd);
    }
    return make_error(error);
  }
  if (pid == 0) {
    exec_child(parent, to_browser[0], from_browser[1], error_pipe[1], program.c_str(), argv.data());
  }
  ::setpgid(pid, pid);  // also here, so the group exists before we might signal it
  ::close(to_browser[0]);
  ::close(from_browser[1]);
  // While we hold copies of the child's write ends, reading its output or errors would not reach
  // end of file when it ends.
  if (error_pipe[1] >= 0) ::close(error_pipe[1]);
  auto exit = ChildExit::watch(pid);
  // With no watch on the child nothing else would reap it, so it is killed and reaped here.
  if (!exit) {
    ::kill(-pid, SIGKILL);
    ::kill(pid, SIGKILL);
    while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
    }
    for (int fd : {to_browser[1], from_browser[0], error_pipe[0]}) {
      if (fd >= 0) ::close(fd);
    }
    return make_error(exit.error());
  }
  return std::unique_ptr<BrowserProcess>(
      new BrowserProcess(std::move(exit).value(), to_browser[1], from_browser[0], error_pipe[0]));
}

void BrowserProcess::let_go(std::unique_ptr<BrowserProcess> process) {
  // The destructor closes the pipes; the watched child goes to the background reaper.
  process->let_go_ = true;
}

BrowserProcess::~BrowserProcess() {
  if (!exit_.ended() && !let_go_) {
    kill_group();
    wait_for_exit(std::chrono::seconds(5));
  }
  close_if_open(command_fd_);
  close_if_open(event_fd_);
  close_if_open(stderr_fd_);
}

// The field becomes -1, so the destructor leaves the descriptor to its new owner and a second take
// gives -1.
int BrowserProcess::take_command_fd() { return std::exchange(command_fd_, -1); }
int BrowserProcess::take_event_fd() { return std::exchange(event_fd_, -1); }
int BrowserProcess::take_stderr_fd() { return std::exchange(stderr_fd_, -1); }

std::optional<std::string> BrowserProcess::wait_for_exit(std::chrono::milliseconds timeout) {
  const auto end = exit_.wait(timeout);
  if (!end) return std::nullopt;
  if (end->exit_status) return "exit status " + std::to_string(*end->exit_status);
  if (end->signal) return "signal " + std::to_string(*end->signal);
  return "ended";
}

void BrowserProcess::kill_group() const {
  // Once the leader is gone, helpers of its group may still linger.
  ::kill(-exit_.pid(), SIGKILL);
  // A pid that has been reaped may be given to another process, so it is signalled only while the
  // child has not ended.
  if (!exit_.ended()) ::kill(exit_.pid(), SIGKILL);
}

}  // namespace orvanta::linux_backend
