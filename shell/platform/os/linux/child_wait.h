#pragma once
// The one way this program waits for a child process: through its pidfd (Linux 5.3 or later),
// which becomes readable when the child ends. A wait is one poll() with a timeout that a stop
// request can cut short; a child nobody waits for any more goes to the single background reaper,
// so no child stays a zombie and no child needs a thread of its own.

#include <sys/types.h>

#include <chrono>
#include <optional>

#include "support/result.h"
#include "support/stop_request.h"

namespace orvanta::linux_backend {

class ChildReaper;

// How a child ended. Both empty when the system could not say (someone else reaped it).
struct ChildEnd {
  std::optional<int> exit_status;
  std::optional<int> signal;
};

class ChildExit {
 public:
  // Watches a child of ours that has not been reaped yet.
  static Result<ChildExit> watch(pid_t pid);

  ChildExit(ChildExit&& other) noexcept;
  ChildExit& operator=(ChildExit&& other) noexcept;
  ChildExit(const ChildExit&) = delete;
  ChildExit& operator=(const ChildExit&) = delete;
  // A child still running is handed to the background reaper.
  ~ChildExit();

  pid_t pid() const { return pid_; }
  bool ended() const { return end_.has_value(); }

  // Blocks until the child ends (and reaps it), the timeout passes or a stop is requested; empty
  // unless it ended. A zero timeout only looks.
  std::optional<ChildEnd> wait(std::chrono::milliseconds timeout, StopToken stop = {});

 private:
  friend class ChildReaper;
  ChildExit(pid_t pid, int descriptor) : pid_(pid), descriptor_(descriptor) {}
  void reap();
  void release();

  pid_t pid_ = 0;
  int descriptor_ = -1;
  std::optional<ChildEnd> end_;
};

// Reaps the child whenever it ends, without blocking the caller.
void reap_in_background(ChildExit child);

}  // namespace orvanta::linux_backend
