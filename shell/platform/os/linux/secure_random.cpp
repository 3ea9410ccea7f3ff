/*
 * Fills a buffer from the kernel's random generator; an empty buffer succeeds without a call.
 */
#include "platform/os_services.h"

#include <sys/random.h>

#include <cerrno>

#include "support/os_error.h"

namespace orvanta::platform {

Result<void> fill_secure_random(std::span<std::uint8_t> buffer) {
  std::size_t filled = 0;
  while (filled < buffer.size()) {
    // One call may deliver fewer bytes than asked, so each round continues after those already
    // filled.
    const ssize_t got = getrandom(buffer.data() + filled, buffer.size() - filled, 0);
    if (got < 0) {
      if (errno == EINTR) continue;
      return make_error("getrandom failed: " + os_error_text(errno));
    }
    filled += static_cast<std::size_t>(got);
  }
  return {};
}

}  // namespace orvanta::platform
