#pragma once
// The program's texts are UTF-8; Win32 takes and gives NUL-terminated UTF-16.

#include <string>
#include <string_view>

namespace orvanta::windows_backend {

// Invalid UTF-8 becomes U+FFFD, as the system converts it.
std::wstring to_wide(std::string_view utf8);
std::string to_utf8(std::wstring_view wide);

}  // namespace orvanta::windows_backend
