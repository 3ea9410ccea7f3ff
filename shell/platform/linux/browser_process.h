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

#include "support/result.h"

namespace orvanta::linux_backend {

// Finds the engine's executable ("chromium") on PATH.
std::optional<std::filesystem::path> find_chromium(const std::string& path_variable);

class BrowserProcess {
 public:
  static Result<std::unique_ptr<BrowserProcess>> spawn(const std::filesystem::path& executable,
                                                       const std::vector<std::string>& arguments);
  ~BrowserProcess();
  BrowserProcess(const BrowserProcess&) = delete;
  BrowserProcess& operator=(const BrowserProcess&) = delete;

  pid_t pid() const { return pid_; }
  // Our ends of the pipes; ownership passes to whoever takes them.
  int take_command_fd();
  int take_event_fd();
  int take_stderr_fd();

  // Reaps the process if it has ended within the timeout; its exit status or signal as text.
  std::optional<std::string> wait_for_exit(std::chrono::milliseconds timeout);
  bool exited() const { return exited_; }

  // Stops the whole process group at once. Safe to call from an emergency path.
  void kill_group() const;

 private:
  BrowserProcess(pid_t pid, int command_fd, int event_fd, int stderr_fd);

  pid_t pid_;
  int command_fd_;
  int event_fd_;
  int stderr_fd_;
  bool exited_ = false;
};

}  // namespace orvanta::linux_backend
