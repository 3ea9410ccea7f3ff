/*
 * Makes the whole process ignore SIGPIPE as part of its platform preparation.
 */
#include "platform/os/linux/process_signals.h"

#include "platform/os_services.h"

#include <signal.h>

namespace orvanta::linux_backend {

void ignore_broken_pipes() {
  struct sigaction ignore {};
  // Unlike a handler, an ignored signal stays ignored across exec unless the spawn resets it.
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  ::sigaction(SIGPIPE, &ignore, nullptr);
}

}  // namespace orvanta::linux_backend

namespace orvanta::platform {

void prepare_process() { linux_backend::ignore_broken_pipes(); }

}  // namespace orvanta::platform
