#pragma once
// Runs the test program (or any command) as a child with its own environment, collects its
// standard error, and finds what it left behind.

#include <sys/types.h>

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace orvanta::e2e {

class ProgramRun {
 public:
  ProgramRun(const std::string& program, const std::vector<std::string>& arguments,
             const std::map<std::string, std::string>& environment);
  ~ProgramRun();

  pid_t pid() const { return pid_; }
  // The exit status, or -signal when a signal ended it; nothing if it still runs at the deadline.
  std::optional<int> wait(std::chrono::milliseconds timeout);
  bool running();
  void signal(int number) const;
  // Everything written to standard error so far (complete once wait() has returned a status).
  std::string error_output();

 private:
  void drain_errors(bool until_eof);

  pid_t pid_ = -1;
  int stderr_fd_ = -1;
  std::string errors_;
  std::optional<int> status_;
};

// Process ids whose command line contains the text, excluding ourselves.
std::vector<pid_t> processes_mentioning(const std::string& text);
// Process ids whose environment holds the entry ("NAME=value") exactly, excluding ourselves, and
// the wait until there are none; returns those still left at the deadline.
std::vector<pid_t> processes_with_environment(const std::string& entry);
std::vector<pid_t> wait_until_none_with_environment(const std::string& entry, std::chrono::milliseconds timeout);
// The direct children of a process.
std::vector<pid_t> children_of(pid_t parent);
// Waits until no process mentions the text; returns those still left at the deadline.
std::vector<pid_t> wait_until_gone(const std::string& text, std::chrono::milliseconds timeout);

}  // namespace orvanta::e2e
