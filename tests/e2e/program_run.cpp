/*
 * Starts a child with fork and execve, its standard error tied to a pipe, and searches /proc for
 * processes by command line, environment or parent. Nothing empties the pipe in the background:
 * wait, running and error_output do so when called. wait is the centre: it collects output, reaps
 * the child and keeps the status that later calls and the destructor look at. The /proc searches
 * share no state with the class, and the two waiting ones repeat a search until it finds nothing
 * or time runs out.
 */
#include "program_run.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

extern char** environ;

namespace orvanta::e2e {

ProgramRun::ProgramRun(const std::string& program, const std::vector<std::string>& arguments,
                       const std::map<std::string, std::string>& environment) {
  std::map<std::string, std::string> merged;
  for (char** entry = environ; *entry; ++entry) {
    const std::string text(*entry);
    const auto equals = text.find('=');
    // Splits at the first equals sign, so A=b=c gives A the value b=c.
    if (equals != std::string::npos) merged[text.substr(0, equals)] = text.substr(equals + 1);
  }
  for (const auto& [name, value] : environment) merged[name] = value;
  std::vector<std::string> env_texts;
  for (const auto& [name, value] : merged) env_texts.push_back(name + "=" + value);
  std::vector<std::string> arg_texts = {program};
  arg_texts.insert(arg_texts.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  std::vector<char*> envp;
  // These pointers lead into the strings, so both text lists must be complete by now and outlive
  // execve.
  for (auto& text : arg_texts) argv.push_back(text.data());
  for (auto& text : env_texts) envp.push_back(text.data());
  argv.push_back(nullptr);
  envp.push_back(nullptr);

  int pipe_fds[2];
  if (::pipe2(pipe_fds, O_CLOEXEC) != 0) return;
  pid_ = ::fork();
  // All allocation happened before the fork, so the child makes only plain system calls. The copy
  // on descriptor 2 does not carry close-on-exec and survives execve. execve searches no PATH, and
  // if it fails the child exits with 127.
  if (pid_ == 0) {
    ::dup2(pipe_fds[1], 2);
    ::execve(argv[0], argv.data(), envp.data());
    ::_exit(127);
  }
  ::close(pipe_fds[1]);
  // The parent's write end had to be closed, or read would never report end of file.
  stderr_fd_ = pipe_fds[0];
}

ProgramRun::~ProgramRun() {
  if (!status_ && pid_ > 0) {
    ::kill(pid_, SIGKILL);
    wait(std::chrono::seconds(10));
  }
  if (stderr_fd_ >= 0) ::close(stderr_fd_);
}

void ProgramRun::drain_errors(bool until_eof) {
  if (stderr_fd_ < 0) return;
  char buffer[4096];
  while (true) {
    pollfd entry{stderr_fd_, POLLIN, 0};
    // The limit holds per round, not in total. Up to 2 seconds of silence are allowed at the end,
    // because a grandchild may keep the pipe open after the child has exited.
    if (::poll(&entry, 1, until_eof ? 2000 : 0) <= 0) return;
    const ssize_t got = ::read(stderr_fd_, buffer, sizeof buffer);
    if (got <= 0) {
      ::close(stderr_fd_);
      // Later drains return at once, and the destructor does not close the descriptor twice.
      stderr_fd_ = -1;
      return;
    }
    errors_.append(buffer, static_cast<std::size_t>(got));
  }
}

std::optional<int> ProgramRun::wait(std::chrono::milliseconds timeout) {
  if (status_) return status_;
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (true) {
    // Must run in each round: a child blocked on a full pipe would never exit.
    drain_errors(false);
    int raw = 0;
    const pid_t done = ::waitpid(pid_, &raw, WNOHANG);
    if (done == pid_) {
      // Exit code 3 gives 3; death by SIGKILL gives -9.
      status_ = WIFEXITED(raw) ? WEXITSTATUS(raw) : -WTERMSIG(raw);
      drain_errors(true);
      return status_;
    }
    if (std::chrono::steady_clock::now() >= deadline) return std::nullopt;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

// A zero timeout still looks once, since wait checks the child before the deadline; an ended child
// is reaped here.
bool ProgramRun::running() { return !wait(std::chrono::milliseconds(0)).has_value(); }

void ProgramRun::signal(int number) const {
  // kill with -1 would signal every process it may reach, hence the guard.
  if (pid_ > 0) ::kill(pid_, number);
}

std::string ProgramRun::error_output() {
  drain_errors(false);
  return errors_;
}

namespace {

// A process can end while its /proc file is read; the read then fails (ESRCH), which the stream
// reports by throwing. Such a process is gone, so it reads as nothing.
std::string read_file(const std::filesystem::path& path) {
  try {
    std::ifstream file(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  } catch (const std::ios_base::failure&) {
    return {};
  }
}

}  // namespace

std::vector<pid_t> processes_mentioning(const std::string& text) {
  std::vector<pid_t> found;
  const pid_t self = ::getpid();
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator("/proc", error)) {
    const std::string name = entry.path().filename().string();
    // Skips names such as "self", so stol sees digits only.
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    const pid_t pid = static_cast<pid_t>(std::stol(name));
    if (pid == self) continue;
    // Arguments are separated by NUL bytes, so a text with a space does not match across two
    // arguments.
    std::string command = read_file(entry.path() / "cmdline");
    // A zombie has an empty command line; it is already gone as far as anyone can use it.
    if (command.find(text) != std::string::npos) found.push_back(pid);
  }
  return found;
}

std::vector<pid_t> processes_with_environment(const std::string& entry) {
  std::vector<pid_t> found;
  const pid_t self = ::getpid();
  std::error_code error;
  for (const auto& process : std::filesystem::directory_iterator("/proc", error)) {
    const std::string name = process.path().filename().string();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    const pid_t pid = static_cast<pid_t>(std::stol(name));
    if (pid == self) continue;
    // Entries are separated by NUL bytes: one is looked for whole.
    const std::string environment = std::string(1, '\0') + read_file(process.path() / "environ");
    // The leading NUL lets the first entry match too; A=1 matches neither A=12 nor BA=1.
    if (environment.find(std::string(1, '\0') + entry + std::string(1, '\0')) != std::string::npos) {
      found.push_back(pid);
    }
  }
  return found;
}

std::vector<pid_t> wait_until_none_with_environment(const std::string& entry, std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    auto left = processes_with_environment(entry);
    if (left.empty() || std::chrono::steady_clock::now() >= deadline) return left;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
}

std::vector<pid_t> children_of(pid_t parent) {
  std::vector<pid_t> found;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator("/proc", error)) {
    const std::string name = entry.path().filename().string();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    const std::string stat = read_file(entry.path() / "stat");
    // The command may itself contain a parenthesis: in "42 (a) b) S 7" the last one leaves " S 7",
    // so the parent is 7.
    const auto close = stat.rfind(')');
    if (close == std::string::npos) continue;
    // Fields after the command: state, then the parent's id.
    int ppid = 0;
    char state = 0;
    if (std::sscanf(stat.c_str() + close + 1, " %c %d", &state, &ppid) == 2 && ppid == parent) {
      found.push_back(static_cast<pid_t>(std::stol(name)));
    }
  }
  return found;
}

std::vector<pid_t> wait_until_gone(const std::string& text, std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (true) {
    auto left = processes_mentioning(text);
    if (left.empty() || std::chrono::steady_clock::now() >= deadline) return left;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
}

}  // namespace orvanta::e2e
