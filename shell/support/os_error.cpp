/*
 * Both overloads share one wording: an errno value becomes a system-category error_code first.
 */
#include "support/os_error.h"

namespace orvanta {

std::string os_error_text(const std::error_code& code) {
  return code.message() + " (os error " + std::to_string(code.value()) + ")";
}

std::string os_error_text(int errno_value) {
  return os_error_text(std::error_code(errno_value, std::system_category()));
}

}  // namespace orvanta
