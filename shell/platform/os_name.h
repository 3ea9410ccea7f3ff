#pragma once

namespace orvanta::platform {

// The system the program is built for, as pages learn it ("linux", "windows").
#if defined(_WIN32)
inline constexpr const char* kOsName = "windows";
#else
inline constexpr const char* kOsName = "linux";
#endif

}  // namespace orvanta::platform
