/*
 * Runs a callable on a joinable thread with a chosen stack size and blocks until it returns, so
 * the callable may refer to the caller's locals.
 */
#include "platform/os_services.h"

#include <pthread.h>

#include <memory>

#include "support/fatal_stop.h"
#include "support/os_error.h"

namespace orvanta::platform {
namespace {

struct ThreadStart {
  std::string name;
  std::function<void()> body;
};

void* thread_main(void* raw) {
  std::unique_ptr<ThreadStart> start(static_cast<ThreadStart*>(raw));
  // The kernel keeps at most 15 characters of a thread's name.
  pthread_setname_np(pthread_self(), start->name.substr(0, 15).c_str());
  set_current_thread_name(start->name);
  start->body();
  return nullptr;
}

}  // namespace

Result<void> run_on_thread(const std::string& name, std::size_t stack_bytes,
                           std::function<void()> body) {
  pthread_attr_t attributes;
  pthread_attr_init(&attributes);
  int status = pthread_attr_setstacksize(&attributes, stack_bytes);
  pthread_t thread{};
  // Until creation succeeds this pointer owns the record, so the failure return below frees it.
  auto start = std::make_unique<ThreadStart>(ThreadStart{name, std::move(body)});
  // The pthread calls return their error number instead of setting errno, so status keeps the
  // first failure, and a refused stack size means no thread is created.
  if (status == 0) status = pthread_create(&thread, &attributes, thread_main, start.get());
  pthread_attr_destroy(&attributes);
  if (status != 0) {
    return make_error(os_error_text(status));
  }
  start.release();  // the thread owns it now
  pthread_join(thread, nullptr);
  return {};
}

}  // namespace orvanta::platform
