/*
 * Moves work onto one thread through a locked queue and a message-only window. Posting appends a
 * task and then sends the window a message; the owning thread's loop delivers it to the window
 * procedure, which finds the mailbox through a weak link and drains the queue. A blocking run
 * builds on posting and adds a flag with a condition variable. The owning thread must keep pumping
 * messages, or queued work never runs.
 */
#include "thread_mailbox.h"

#include <condition_variable>

namespace orvanta::windows_backend::webview2_double {
namespace {

constexpr UINT kRunTasks = WM_APP + 1;
constexpr UINT kDestroy = WM_APP + 2;
constexpr const wchar_t* kWindowClass = L"OrvantaWebView2Double";

// The window only knows its mailbox weakly: a mailbox ended on another thread leaves its window
// behind until that thread reads the request to destroy it.
using MailboxLink = std::weak_ptr<ThreadMailbox>;

struct Finished {
  std::mutex mutex;
  std::condition_variable signal;
  bool done = false;
};

}  // namespace

std::shared_ptr<ThreadMailbox> ThreadMailbox::create() {
  WNDCLASSEXW window_class{};
  window_class.cbSize = sizeof window_class;
  window_class.lpfnWndProc = window_procedure;
  window_class.hInstance = GetModuleHandleW(nullptr);
  window_class.lpszClassName = kWindowClass;
  RegisterClassExW(&window_class);  // a second mailbox finds the class already there
  const HWND window = CreateWindowExW(0, kWindowClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                      GetModuleHandleW(nullptr), nullptr);
  if (!window) return nullptr;
  std::shared_ptr<ThreadMailbox> mailbox(new ThreadMailbox(window, GetCurrentThreadId()));
  // The window owns this heap-made link until WM_NCDESTROY deletes it. Messages sent during
  // creation arrive before it is set, hence the null check in the window procedure.
  SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(new MailboxLink(mailbox)));
  return mailbox;
}

// Windows lets only the creating thread destroy a window, so another thread has to ask by message.
ThreadMailbox::~ThreadMailbox() {
  if (on_own_thread()) {
    DestroyWindow(window_);
  } else {
    PostMessageW(window_, kDestroy, 0, 0);
  }
}

bool ThreadMailbox::post(std::function<void()> task) {
  {
    std::lock_guard lock(mutex_);
    tasks_.push_back(std::move(task));
  }
  return PostMessageW(window_, kRunTasks, 0, 0) != FALSE;
}

bool ThreadMailbox::run(std::function<void()> task, std::chrono::milliseconds timeout) {
  if (on_own_thread()) {
    task();
    return true;
  }
  // Shared with the task, which may still run after a wait that gave up.
  auto finished = std::make_shared<Finished>();
  const bool posted = post([task = std::move(task), finished] {
    task();
    {
      std::lock_guard lock(finished->mutex);
      finished->done = true;
    }
    finished->signal.notify_all();
  });
  if (!posted) return false;
  std::unique_lock lock(finished->mutex);
  return finished->signal.wait_for(lock, timeout, [&] { return finished->done; });
}

void ThreadMailbox::run_queued() {
  std::deque<std::function<void()>> ready;
  {
    // Swapping the queue out lets tasks run without the lock, so a task may itself post. One
    // message can drain several tasks; the later messages then find an empty queue.
    std::lock_guard lock(mutex_);
    ready.swap(tasks_);
  }
  for (auto& task : ready) task();
}

LRESULT CALLBACK ThreadMailbox::window_procedure(HWND window, UINT message, WPARAM wparam,
                                                 LPARAM lparam) {
  auto* link = reinterpret_cast<MailboxLink*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  switch (message) {
    case kRunTasks:
      if (link) {
        if (const auto mailbox = link->lock()) mailbox->run_queued();
      }
      return 0;
    case kDestroy:
      DestroyWindow(window);
      return 0;
    case WM_NCDESTROY:
      SetWindowLongPtrW(window, GWLP_USERDATA, 0);
      delete link;
      break;
    default:
      break;
  }
  return DefWindowProcW(window, message, wparam, lparam);
}

}  // namespace orvanta::windows_backend::webview2_double
