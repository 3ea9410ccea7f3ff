/*
 * Runs posted tasks on the thread inside run, with a work guard that keeps run from returning
 * while the queue is empty. request_exit stores the status before it stops the context, so run has
 * the value to return.
 */
#include "platform/engine/chromium/asio_event_loop.h"

#include <asio/post.hpp>
#include <csignal>
#include <exception>

#include "support/fatal_stop.h"

namespace orvanta::linux_backend {

AsioEventLoop::AsioEventLoop()
    : work_(asio::make_work_guard(io_)), quit_signals_(io_, SIGINT, SIGTERM) {}

void AsioEventLoop::post(std::function<void()> task) { asio::post(io_, std::move(task)); }

int AsioEventLoop::run(std::function<void()> on_ready) {
  quit_signals_.async_wait([this](std::error_code error, int) {
    // Cancelling the wait also calls back, with an error set, and that must not count as a quit
    // request.
    if (!error) request_exit(0);
  });
  asio::post(io_, std::move(on_ready));
  // A failure raised inside the loop stops it and is raised again here, on the main thread.
  std::string failure;
  try {
    io_.run();
  } catch (const std::exception& error) {
    failure = error.what();
  } catch (...) {
    failure = "unknown error";
  }
  if (!failure.empty()) fatal_stop("an error occurred while running the event loop: " + failure);
  std::error_code ignored;
  quit_signals_.cancel(ignored);
  return status_.load();
}

void AsioEventLoop::request_exit(int status) {
  status_.store(status);
  io_.stop();
}

}  // namespace orvanta::linux_backend
