#include "platform/os/linux/file_uri.h"

#include "platform/os/linux/percent_encode.h"

namespace orvanta::linux_backend {

std::string file_uri(const std::filesystem::path& absolute_path) {
  return "file://" + percent_encode(absolute_path.native(), "/");
}

}  // namespace orvanta::linux_backend
