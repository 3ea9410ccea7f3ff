#pragma once
// System failures as the system words them, with their code.

#include <string>
#include <system_error>

namespace orvanta {

// "No such file or directory (os error 2)".
std::string os_error_text(const std::error_code& code);
// The same for an errno value, as the system calls report it.
std::string os_error_text(int errno_value);

}  // namespace orvanta
