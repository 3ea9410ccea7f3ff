#pragma once
// The web view engine's browser process: Chromium started as our child, speaking the DevTools
// protocol on fds 3 (its input) and 4 (its output). It is put in a process group of its own so the
// whole group can be stopped, and it dies with us even when we are killed.

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/os/linux/child_wait.h"
#include "support/result.h"

namespace orvanta::linux_backend {

// Finds the engine's executable ("chromium") on PATH.
std::optional<std::filesystem::path> find_chromium(const std::string& path_variable);

class BrowserProcess {
 public:
  // What becomes of the child's standard error: a pipe for us to read, or nothing. A child whose
  // pipe we would close early must not have one: its next report would end it by SIGPIPE.
  enum class Errors { piped, discarded };
  static Result<std::unique_ptr<BrowserProcess>> spawn(const std::filesystem::path& executable,
                                                       const std::vector<std::string>& arguments,
                                                       Errors errors = Errors::piped);
  ~BrowserProcess();
  BrowserProcess(const BrowserProcess&) = delete;
  BrowserProcess& operator=(const BrowserProcess&) = delete;

  pid_t pid() const { return exit_.pid(); }
  // Our ends of the pipes; ownership passes to whoever takes them.
  int take_command_fd();
  int take_event_fd();
  int take_stderr_fd();

  // Blocks until the process ends or the timeout passes, and reaps it; its exit status or signal
  // as text once it has ended.
  std::optional<std::string> wait_for_exit(std::chrono::milliseconds timeout);
  bool exited() const { return exit_.ended(); }

  // Stops the whole process group at once. Safe to call from an emergency path.
  void kill_group() const;

  // For a process that ends by itself (a second start that hands its window to the running
  // browser, spawned with its errors discarded): our pipe ends close now, and it is reaped in the
  // background when it ends.
  static void let_go(std::unique_ptr<BrowserProcess> process);

 private:
  BrowserProcess(ChildExit exit, int command_fd, int event_fd, int stderr_fd);

  ChildExit exit_;
  int command_fd_;
  int event_fd_;
  int stderr_fd_;
  bool let_go_ = false;
};

}  // namespace orvanta::linux_backend
