#include "platform/os/linux/child_wait.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "support/os_error.h"

namespace orvanta::linux_backend {
namespace {

using Clock = std::chrono::steady_clock;

int poll_timeout(Clock::time_point deadline) {
  const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
  return static_cast<int>(std::clamp<decltype(left)>(left, 0, INT_MAX));
}

// An eventfd that becomes readable when a stop is requested; none when no stop can come.
class StopSignal {
 public:
  explicit StopSignal(const StopToken& stop) {
    if (!stop.stop_possible()) return;
    descriptor_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (descriptor_ < 0) return;
    callback_.emplace(stop, [fd = descriptor_] {
      const std::uint64_t one = 1;
      (void)!::write(fd, &one, sizeof one);
    });
  }
  ~StopSignal() {
    callback_.reset();  // no callback may write to the descriptor once it is closed
    if (descriptor_ >= 0) ::close(descriptor_);
  }
  StopSignal(const StopSignal&) = delete;
  StopSignal& operator=(const StopSignal&) = delete;

  int descriptor() const { return descriptor_; }

 private:
  int descriptor_ = -1;
  std::optional<StopCallback> callback_;
};

}  // namespace

// One thread for every child that outlived its waiter: it sleeps in poll() on their pidfds and
// reaps each as it ends. Made on first use and never destroyed, so it works until the process
// ends, whatever the order of static destruction.
class ChildReaper {
 public:
  static ChildReaper& instance() {
    static ChildReaper* const reaper = new ChildReaper();
    return *reaper;
  }

  void add(ChildExit child) {
    if (wake_ < 0) {
      // Without a reaper the child stays a zombie until we exit; only its descriptor goes.
      ::close(std::exchange(child.descriptor_, -1));
      return;
    }
    {
      std::lock_guard lock(mutex_);
      children_.push_back(std::move(child));
    }
    const std::uint64_t one = 1;
    (void)!::write(wake_, &one, sizeof one);
  }

 private:
  ChildReaper() {
    wake_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (wake_ < 0) return;
    try {
      std::thread([this] { run(); }).detach();
    } catch (const std::system_error&) {
      ::close(wake_);
      wake_ = -1;
    }
  }

  [[noreturn]] void run() {
    std::vector<pollfd> watched;
    std::vector<ChildExit> ended;
    for (;;) {
      watched.assign(1, pollfd{wake_, POLLIN, 0});
      {
        std::lock_guard lock(mutex_);
        for (ChildExit& child : children_) {
          watched.push_back(pollfd{child.descriptor_, POLLIN, 0});
        }
      }
      if (::poll(watched.data(), watched.size(), -1) < 0) continue;  // EINTR
      std::uint64_t ignored = 0;
      if (watched[0].revents) (void)!::read(wake_, &ignored, sizeof ignored);
      {
        std::lock_guard lock(mutex_);
        // Children added since the poll began come after the watched ones.
        for (std::size_t i = watched.size() - 1; i >= 1; --i) {
          if (watched[i].revents == 0) continue;
          ended.push_back(std::move(children_[i - 1]));
          children_.erase(children_.begin() + static_cast<std::ptrdiff_t>(i - 1));
        }
      }
      for (ChildExit& child : ended) child.wait(std::chrono::milliseconds(0));
      ended.clear();
    }
  }

  int wake_ = -1;
  std::mutex mutex_;
  std::vector<ChildExit> children_;
};

Result<ChildExit> ChildExit::watch(pid_t pid) {
  const long descriptor = ::syscall(SYS_pidfd_open, pid, 0);
  if (descriptor < 0) return make_error("pidfd_open: " + os_error_text(errno));
  return ChildExit(pid, static_cast<int>(descriptor));
}

ChildExit::ChildExit(ChildExit&& other) noexcept
    : pid_(std::exchange(other.pid_, 0)),
      descriptor_(std::exchange(other.descriptor_, -1)),
      end_(std::exchange(other.end_, std::nullopt)) {}

ChildExit& ChildExit::operator=(ChildExit&& other) noexcept {
  if (this != &other) {
    release();
    pid_ = std::exchange(other.pid_, 0);
    descriptor_ = std::exchange(other.descriptor_, -1);
    end_ = std::exchange(other.end_, std::nullopt);
  }
  return *this;
}

ChildExit::~ChildExit() { release(); }

void ChildExit::release() {
  if (descriptor_ < 0) return;
  if (!end_) {
    reap_in_background(std::move(*this));
    return;
  }
  ::close(descriptor_);
  descriptor_ = -1;
}

void ChildExit::reap() {
  int status = 0;
  pid_t done = 0;
  do {
    done = ::waitpid(pid_, &status, 0);
  } while (done < 0 && errno == EINTR);
  ChildEnd end;
  if (done == pid_ && WIFEXITED(status)) end.exit_status = WEXITSTATUS(status);
  if (done == pid_ && WIFSIGNALED(status)) end.signal = WTERMSIG(status);
  end_ = end;
}

std::optional<ChildEnd> ChildExit::wait(std::chrono::milliseconds timeout, StopToken stop) {
  if (end_ || descriptor_ < 0) return end_;
  const auto deadline = Clock::now() + timeout;
  const StopSignal stopped(stop);
  pollfd watched[2] = {{descriptor_, POLLIN, 0}, {stopped.descriptor(), POLLIN, 0}};
  const nfds_t count = stopped.descriptor() < 0 ? 1 : 2;
  for (;;) {
    const int ready = ::poll(watched, count, poll_timeout(deadline));
    if (ready < 0 && errno == EINTR) continue;
    if (ready > 0 && watched[0].revents) {
      // The child has ended, so waitpid returns at once.
      reap();
      return end_;
    }
    // Nothing ready in time, a stop request, or a failed poll: the child is still ours to reap.
    return std::nullopt;
  }
}

void reap_in_background(ChildExit child) { ChildReaper::instance().add(std::move(child)); }

}  // namespace orvanta::linux_backend
