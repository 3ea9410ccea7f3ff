/*
 * Builds a launcher around an invoke key, drawn from the random source or handed in, and keeps the
 * source for later draws.
 */
#include "runtime/app_launcher.h"

#include <array>

#include "support/z85.h"

namespace orvanta {

AppLauncher::AppLauncher(std::string invoke_key, RandomSource secure_random)
    : invoke_key_(std::move(invoke_key)), secure_random_(std::move(secure_random)) {}

Result<AppLauncher> AppLauncher::create(RandomSource secure_random) {
  std::array<std::uint8_t, kInvokeKeyBytes> bytes{};
  if (auto drawn = secure_random(bytes); !drawn) {
    return make_error("failed to draw the invoke key: " + drawn.error());
  }
  // Z85 needs a length divisible by four: 16 bytes make four groups of five characters, 20 in all.
  auto key = z85_encode(bytes);
  return AppLauncher(std::move(*key), std::move(secure_random));
}

AppLauncher AppLauncher::with_invoke_key(std::string invoke_key, RandomSource secure_random) {
  return AppLauncher(std::move(invoke_key), std::move(secure_random));
}

}  // namespace orvanta
