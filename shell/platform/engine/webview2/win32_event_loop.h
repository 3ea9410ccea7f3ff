#pragma once
// The main-thread event loop on Windows: the thread's message loop, with tasks delivered through a
// message-only window so they keep arriving while a modal loop (a dialog) runs.

#include <windows.h>

#include <deque>
#include <exception>
#include <mutex>

#include "support/event_loop.h"

namespace orvanta::windows_backend {

class Win32EventLoop final : public EventLoop {
 public:
  Win32EventLoop();
  ~Win32EventLoop() override;
  Win32EventLoop(const Win32EventLoop&) = delete;
  Win32EventLoop& operator=(const Win32EventLoop&) = delete;

  void post(std::function<void()> task) override;
  int run(std::function<void()> on_ready) override;
  void request_exit(int status) override;

 private:
  static LRESULT CALLBACK window_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
  void run_queued_tasks();

  HWND window_ = nullptr;
  std::mutex mutex_;
  std::deque<std::function<void()>> tasks_;
  std::string failure_;  // a failure raised by a task; the loop ends and raises it again
};

}  // namespace orvanta::windows_backend
