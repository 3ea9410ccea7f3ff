/*
 * Fills a buffer with secure random bytes from one of two system generators. The lookup of
 * ProcessPrng runs once and its result, present or null, decides the path for each later call.
 * Taking the function as a parameter lets a caller force the BCryptGenRandom path by passing
 * nullptr.
 */
#include "platform/os_services.h"

#include <windows.h>
#include <bcrypt.h>

#include <algorithm>
#include <limits>

#include "platform/os/win32/random_source.h"
#include "platform/os/win32/system_error_text.h"
#include "platform/os/win32/system_function.h"

namespace orvanta::windows_backend {

ProcessPrngFunction system_process_prng() {
  static const ProcessPrngFunction prng = [] {
    const HMODULE module =
        LoadLibraryExW(L"bcryptprimitives.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    // The module is never freed, so the cached pointer stays valid; a DLL that failed to load
    // gives nullptr here too.
    return system_function<ProcessPrngFunction>(module, "ProcessPrng");
  }();
  return prng;
}

Result<void> fill_random_from(ProcessPrngFunction prng, std::span<std::uint8_t> buffer) {
  if (prng) {
    // ProcessPrng cannot fail; it always answers TRUE.
    prng(buffer.data(), buffer.size());
    return {};
  }
  // BCryptGenRandom takes a 32-bit length.
  constexpr std::size_t kMostAtOnce = std::numeric_limits<ULONG>::max();
  // An empty buffer skips the loop and succeeds; a failure partway leaves the earlier parts
  // already written.
  for (std::size_t filled = 0; filled < buffer.size();) {
    const auto part = static_cast<ULONG>(std::min(buffer.size() - filled, kMostAtOnce));
    const NTSTATUS status = BCryptGenRandom(nullptr, buffer.data() + filled, part,
                                            BCRYPT_USE_SYSTEM_PREFERRED_RNG);
    // NTSTATUS failures have the top bit set, hence the test for a negative value.
    if (status < 0) {
      return make_error("BCryptGenRandom failed: " +
                        os_error_text(static_cast<DWORD>(status)));
    }
    filled += part;
  }
  return {};
}

}  // namespace orvanta::windows_backend

namespace orvanta::platform {

Result<void> fill_secure_random(std::span<std::uint8_t> buffer) {
  return windows_backend::fill_random_from(windows_backend::system_process_prng(), buffer);
}

}  // namespace orvanta::platform
