#include "platform/engine/webkitgtk/glib_event_loop.h"

#include <glib-unix.h>

#include <csignal>
#include <exception>
#include <memory>

#include "support/fatal_stop.h"

namespace orvanta::webkit_backend {

GlibEventLoop::GlibEventLoop() : loop_(g_main_loop_new(nullptr, FALSE)) {}

GlibEventLoop::~GlibEventLoop() { g_main_loop_unref(loop_); }

// Tasks wait in one queue drained by one idle source, so they run in the order they were posted
// whichever threads posted them.
void GlibEventLoop::post(std::function<void()> task) {
  std::lock_guard lock(mutex_);
  tasks_.push_back(std::move(task));
  ++waiting_;
  if (scheduled_) return;
  scheduled_ = true;
  g_idle_add_full(G_PRIORITY_DEFAULT, &GlibEventLoop::run_posted, this, nullptr);
}

gboolean GlibEventLoop::run_posted(gpointer self) {
  auto* loop = static_cast<GlibEventLoop*>(self);
  std::deque<std::function<void()>> batch;
  {
    std::lock_guard lock(loop->mutex_);
    batch.swap(loop->tasks_);
    loop->scheduled_ = false;
  }
  // Once an exit is asked for, what is still queued never runs, as after the loop has ended.
  for (auto& task : batch) {
    if (loop->exit_requested_.load()) break;
    {
      std::lock_guard lock(loop->mutex_);
      --loop->waiting_;
    }
    loop->run_guarded(task);
  }
  return G_SOURCE_REMOVE;
}

bool GlibEventLoop::nothing_waiting_here() {
  if (!g_main_context_is_owner(nullptr)) return false;
  std::lock_guard lock(mutex_);
  return waiting_ == 0;
}

void GlibEventLoop::post_after(unsigned milliseconds, std::function<void()> task) {
  auto* held = new std::function<void()>(std::move(task));
  g_timeout_add_full(
      G_PRIORITY_DEFAULT, milliseconds,
      [](gpointer data) -> gboolean {
        (*static_cast<std::function<void()>*>(data))();
        return G_SOURCE_REMOVE;
      },
      held, [](gpointer data) { delete static_cast<std::function<void()>*>(data); });
}

void GlibEventLoop::run_guarded(const std::function<void()>& task) {
  try {
    task();
  } catch (const std::exception& error) {
    if (failure_.empty()) failure_ = error.what();
    g_main_loop_quit(loop_);
  } catch (...) {
    if (failure_.empty()) failure_ = "unknown error";
    g_main_loop_quit(loop_);
  }
}

int GlibEventLoop::run(std::function<void()> on_ready) {
  auto quit = [](gpointer self) -> gboolean {
    static_cast<GlibEventLoop*>(self)->request_exit(0);
    return G_SOURCE_CONTINUE;
  };
  const guint interrupt = g_unix_signal_add(SIGINT, quit, this);
  const guint terminate = g_unix_signal_add(SIGTERM, quit, this);
  post(std::move(on_ready));
  // An exit asked for before the loop ran is kept: GLib would forget a quit of a loop not running.
  if (!exit_requested_.load()) g_main_loop_run(loop_);
  g_source_remove(interrupt);
  g_source_remove(terminate);
  if (!failure_.empty()) fatal_stop("an error occurred while running the event loop: " + failure_);
  return status_.load();
}

void GlibEventLoop::request_exit(int status) {
  status_.store(status);
  exit_requested_.store(true);
  g_main_loop_quit(loop_);
}

}  // namespace orvanta::webkit_backend
