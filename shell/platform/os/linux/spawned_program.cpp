#include "platform/os/linux/spawned_program.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include "platform/os/linux/child_wait.h"
#include "support/os_error.h"

extern char** environ;

namespace orvanta::linux_backend {
namespace {

// posix_spawn's attributes and file actions, released whatever happens.
struct SpawnSettings {
  posix_spawnattr_t attributes{};
  posix_spawn_file_actions_t actions{};

  SpawnSettings() {
    posix_spawnattr_init(&attributes);
    posix_spawn_file_actions_init(&actions);
  }
  ~SpawnSettings() {
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
  }
  SpawnSettings(const SpawnSettings&) = delete;
  SpawnSettings& operator=(const SpawnSettings&) = delete;
};

// The child starts clean: default signal handling, nothing blocked, its own session (it outlives
// us and our process group), and only the three standard descriptors, so the browser's DevTools
// pipe and every other descriptor of ours stay ours.
int prepare(SpawnSettings& settings) {
  sigset_t none;
  sigemptyset(&none);
  sigset_t all;
  sigfillset(&all);
  const auto flags =
      static_cast<short>(POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSID);
  // Braced lists run in order, so the steps happen as written.
  const int failures[] = {
      posix_spawnattr_setsigmask(&settings.attributes, &none),
      posix_spawnattr_setsigdefault(&settings.attributes, &all),
      posix_spawnattr_setflags(&settings.attributes, flags),
      posix_spawn_file_actions_addopen(&settings.actions, 0, "/dev/null", O_RDONLY, 0),
      posix_spawn_file_actions_addopen(&settings.actions, 1, "/dev/null", O_WRONLY, 0),
      posix_spawn_file_actions_addopen(&settings.actions, 2, "/dev/null", O_WRONLY, 0),
      posix_spawn_file_actions_addclosefrom_np(&settings.actions, 3),
  };
  for (const int failed : failures) {
    if (failed) return failed;
  }
  return 0;
}

std::string ending_text(const std::string& program, const ChildEnd& end) {
  if (end.exit_status) return program + " exited with status " + std::to_string(*end.exit_status);
  if (end.signal) return program + " was ended by signal " + std::to_string(*end.signal);
  return program + " ended abnormally";
}

}  // namespace

Result<void> run_program(const std::vector<std::string>& arguments,
                         std::chrono::milliseconds patience, StopToken stop) {
  if (arguments.empty()) return make_error(os_error_text(EINVAL));
  // A program receives its arguments up to their first NUL: it would be handed a shorter text than
  // the one that was checked.
  for (const std::string& argument : arguments) {
    if (argument.find('\0') != std::string::npos) {
      return make_error("an argument for " + arguments[0] + " holds a NUL character");
    }
  }
  std::vector<char*> argv;
  argv.reserve(arguments.size() + 1);
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);

  const auto exiting = [&arguments] {
    return make_error("stopped waiting for " + arguments[0] + ": the program is exiting");
  };
  if (stop.stop_requested()) return exiting();

  SpawnSettings settings;
  if (const int failed = prepare(settings)) return make_error(os_error_text(failed));
  pid_t pid = 0;
  // glibc reports a failed exec here, so a missing program is an error now, not an exit status.
  if (const int failed = ::posix_spawnp(&pid, argv[0], &settings.actions, &settings.attributes,
                                        argv.data(), environ)) {
    return make_error(os_error_text(failed));
  }
  auto child = ChildExit::watch(pid);
  if (!child) {
    // Without its pidfd the only wait left is a polling loop; the hand-off fails instead.
    ::kill(pid, SIGKILL);
    while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
    }
    return make_error(child.error());
  }

  // Openers such as xdg-open end within moments; waiting longer would hold the worker for as long
  // as the opened program runs. One still running when we stop waiting goes to the background
  // reaper with `child`.
  const auto end = child->wait(patience, stop);
  if (!end) return stop.stop_requested() ? exiting() : Result<void>();
  if (end->exit_status == 0) return {};
  return make_error(ending_text(arguments[0], *end));
}

}  // namespace orvanta::linux_backend
