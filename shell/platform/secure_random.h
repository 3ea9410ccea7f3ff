#pragma once

#include <cstdint>
#include <span>

#include "support/result.h"

namespace orvanta::platform {

// Fills the buffer from the operating system's secure random source.
Result<void> fill_secure_random(std::span<std::uint8_t> buffer);

}  // namespace orvanta::platform
