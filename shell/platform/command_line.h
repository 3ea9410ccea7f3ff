#pragma once

#include <string>
#include <vector>

namespace orvanta::platform {

// The process's command-line arguments, unparsed; the program interprets none of them.
std::vector<std::string> command_line_arguments();

}  // namespace orvanta::platform
