/*
 * Reads the process's own arguments back from procfs, where a NUL byte ends each one.
 */
#include "platform/os_services.h"

#include <fstream>
#include <iterator>

namespace orvanta::platform {

std::vector<std::string> command_line_arguments() {
  std::ifstream file("/proc/self/cmdline", std::ios::binary);
  const std::string all((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  std::vector<std::string> arguments;
  std::size_t start = 0;
  // "a\0\0b\0" yields "a", "" and "b": empty arguments are kept, and the final NUL adds none.
  while (start < all.size()) {
    const auto end = all.find('\0', start);
    arguments.push_back(all.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return arguments;
}

}  // namespace orvanta::platform
