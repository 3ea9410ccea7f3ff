#pragma once
// Runs work on the thread that made the mailbox, from that thread's message loop, the way the
// WebView2 runtime calls its handlers back: a message-only window of that thread receives it.
// Other threads hand work in and may wait for it, always with a time limit; once the thread (and
// with it the window) is gone, handing in fails at once instead of waiting.

#include <windows.h>

#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>

namespace orvanta::windows_backend::webview2_double {

class ThreadMailbox final {
 public:
  // Made on the thread whose loop runs the work; nullptr when its window cannot be made.
  static std::shared_ptr<ThreadMailbox> create();
  ~ThreadMailbox();
  ThreadMailbox(const ThreadMailbox&) = delete;
  ThreadMailbox& operator=(const ThreadMailbox&) = delete;

  bool on_own_thread() const { return GetCurrentThreadId() == thread_; }

  // Runs the task later, from the loop, even when called on the mailbox's own thread; false when
  // the window is gone.
  bool post(std::function<void()> task);

  // Runs the task on the mailbox's thread (at once when already there) and waits for it to end;
  // false when it did not run within the timeout.
  bool run(std::function<void()> task, std::chrono::milliseconds timeout);

 private:
  ThreadMailbox(HWND window, DWORD thread) : window_(window), thread_(thread) {}
  static LRESULT CALLBACK window_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
  void run_queued();

  HWND window_;
  DWORD thread_;
  std::mutex mutex_;
  std::deque<std::function<void()>> tasks_;
};

}  // namespace orvanta::windows_backend::webview2_double
