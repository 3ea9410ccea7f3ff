#pragma once

namespace orvanta::platform {

// The system the program is built for, as pages learn it ("linux", "windows"). The folder under
// os/ that the build picked names it, in its CMakeLists.txt.
inline constexpr const char* kOsName = ORVANTA_OS_NAME;

}  // namespace orvanta::platform
