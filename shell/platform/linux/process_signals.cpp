/*
 * Ignores SIGPIPE process-wide, so writing to a closed pipe returns an error instead of ending the
 * process.
 */
#include "platform/linux/process_signals.h"

#include <signal.h>

namespace orvanta::linux_backend {

void ignore_broken_pipes() {
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  ::sigaction(SIGPIPE, &ignore, nullptr);
}

}  // namespace orvanta::linux_backend
