#pragma once
// The secure random source: ProcessPrng from bcryptprimitives.dll where the system has it (Windows
// 10 and later), else BCryptGenRandom with the system's preferred generator (Wine 8 lacks
// ProcessPrng).

#include <windows.h>

#include <cstdint>
#include <span>

#include "support/result.h"

namespace orvanta::windows_backend {

using ProcessPrngFunction = BOOL(WINAPI*)(PBYTE data, SIZE_T length);

// ProcessPrng, looked up once per process; nullptr where the system has none.
ProcessPrngFunction system_process_prng();

// Fills the buffer from prng, or from BCryptGenRandom when prng is nullptr.
Result<void> fill_random_from(ProcessPrngFunction prng, std::span<std::uint8_t> buffer);

}  // namespace orvanta::windows_backend
