#pragma once
// The platform as the running application calls it. A debug build stops the program with the
// call's name when a loop-only call comes from another thread, in this one place rather than in
// each backend; a release build calls the platform directly.

#include <memory>

#include "platform/platform.h"

namespace orvanta {

// The calling thread is taken to be the loop's: the one that builds the application runs its loop.
// The platform outlives what this returns.
std::unique_ptr<platform::Platform> loop_checked_platform(platform::Platform& platform);

// Whether debug builds check the loop-only calls.
inline constexpr bool kChecksLoopThread =
#ifdef NDEBUG
    false;
#else
    true;
#endif

}  // namespace orvanta
