#pragma once
// Lines for the standard error stream. The stream may be a pipe whose reader is gone or a closed
// descriptor: a line that cannot be written is lost, and the program carries on.

#include <string_view>

namespace orvanta {

// Writes the line and a line break.
void write_to_stderr(std::string_view line);

}  // namespace orvanta
