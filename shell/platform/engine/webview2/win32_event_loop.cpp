/*
 * Runs tasks on one thread by way of a message-only window, so queued work and ordinary window
 * messages share a single message loop. Tasks wait in a mutex-guarded queue, and a posted message
 * makes the window procedure drain it on the thread that created the window. A task that throws
 * ends the loop, and run then stops the process with the error's text.
 */
#include "platform/engine/webview2/win32_event_loop.h"

#include "support/fatal_stop.h"

namespace orvanta::windows_backend {
namespace {

constexpr UINT kRunTasks = WM_APP + 1;
constexpr UINT kExit = WM_APP + 2;
constexpr const wchar_t* kWindowClass = L"OrvantaEventLoop";

}  // namespace

Win32EventLoop::Win32EventLoop() {
  WNDCLASSEXW window_class{};
  window_class.cbSize = sizeof window_class;
  window_class.lpfnWndProc = window_procedure;
  window_class.hInstance = GetModuleHandleW(nullptr);
  window_class.lpszClassName = kWindowClass;
  RegisterClassExW(&window_class);  // a second loop finds the class already there
  window_ = CreateWindowExW(0, kWindowClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                            GetModuleHandleW(nullptr), nullptr);
  if (!window_) fatal_stop("the event loop's message window could not be created");
  // Messages sent during creation find no pointer yet and fall through to DefWindowProcW.
  SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

Win32EventLoop::~Win32EventLoop() {
  if (window_) DestroyWindow(window_);
}

void Win32EventLoop::post(std::function<void()> task) {
  bool first;
  {
    std::lock_guard lock(mutex_);
    // Two posts to an empty queue send one message: the first sees it empty, the second does not.
    first = tasks_.empty();
    tasks_.push_back(std::move(task));
  }
  // One wake-up message drains every task queued before it runs.
  if (first) PostMessageW(window_, kRunTasks, 0, 0);
}

int Win32EventLoop::run(std::function<void()> on_ready) {
  post(std::move(on_ready));
  MSG message;
  int status = 0;
  for (;;) {
    // GetMessageW gives 0 for WM_QUIT and -1 for an error, so the result can't be tested as a
    // plain boolean.
    const BOOL got = GetMessageW(&message, nullptr, 0, 0);
    if (got == 0) {
      status = static_cast<int>(message.wParam);
      break;
    }
    if (got == -1) fatal_stop("the event loop could not read its messages");
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  if (!failure_.empty()) fatal_stop("an error occurred while running the event loop: " + failure_);
  return status;
}

// PostQuitMessage acts on the calling thread's queue, so the request travels through the window to
// reach the loop's thread.
void Win32EventLoop::request_exit(int status) {
  PostMessageW(window_, kExit, static_cast<WPARAM>(status), 0);
}

void Win32EventLoop::run_queued_tasks() {
  std::deque<std::function<void()>> ready;
  {
    std::lock_guard lock(mutex_);
    // Running the tasks after the lock is released lets them call post without deadlock; what they
    // add waits for a new wake-up.
    ready.swap(tasks_);
  }
  // An exception must not cross the system's code that called the window procedure.
  for (auto& task : ready) {
    try {
      task();
    } catch (const std::exception& error) {
      failure_ = error.what();
    } catch (...) {
      failure_ = "unknown error";
    }
    if (!failure_.empty()) {
      PostQuitMessage(kFatalExitStatus);
      return;
    }
  }
}

LRESULT CALLBACK Win32EventLoop::window_procedure(HWND window, UINT message, WPARAM wparam,
                                                  LPARAM lparam) {
  auto* loop = reinterpret_cast<Win32EventLoop*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (loop && message == kRunTasks) {
    loop->run_queued_tasks();
    return 0;
  }
  if (loop && message == kExit) {
    PostQuitMessage(static_cast<int>(wparam));
    return 0;
  }
  return DefWindowProcW(window, message, wparam, lparam);
}

}  // namespace orvanta::windows_backend
