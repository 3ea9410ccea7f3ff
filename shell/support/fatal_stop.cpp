#include "support/fatal_stop.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <vector>

#include "support/standard_error.h"

namespace orvanta {
namespace {

thread_local std::string t_thread_name = "main";

std::mutex& cleanup_mutex() {
  static std::mutex mutex;
  return mutex;
}

std::vector<std::function<void()>>& cleanups() {
  static std::vector<std::function<void()>> list;
  return list;
}

}  // namespace

void set_current_thread_name(std::string_view name) { t_thread_name = std::string(name); }
std::string_view current_thread_name() { return t_thread_name; }

void write_fatal_report(std::string_view message, SourceLocation where) {
  std::string report = "thread '" + t_thread_name + "' stopped at " + where.file + ":" +
                       std::to_string(where.line) +
                       (where.column ? ":" + std::to_string(where.column) : std::string()) +
                       ":\n" + std::string(message);
  write_to_stderr(report);
}

void add_emergency_cleanup(std::function<void()> cleanup) {
  std::lock_guard lock(cleanup_mutex());
  cleanups().push_back(std::move(cleanup));
}

void run_emergency_cleanups() {
  std::vector<std::function<void()>> pending;
  {
    std::lock_guard lock(cleanup_mutex());
    pending.swap(cleanups());
  }
  for (auto it = pending.rbegin(); it != pending.rend(); ++it) (*it)();
}

void exit_now(int status) {
  run_emergency_cleanups();
  std::fflush(stdout);
  std::fflush(stderr);
  std::_Exit(status);
}

void fatal_stop(std::string_view message, SourceLocation where) {
  write_fatal_report(message, where);
  exit_now(kFatalExitStatus);
}

}  // namespace orvanta
