/*
 * Turns an absolute path into a file URI byte by byte, keeping slashes as separators and
 * percent-encoding what is not unreserved.
 */
#include "platform/linux/file_uri.h"

namespace orvanta::linux_backend {

std::string file_uri(const std::filesystem::path& absolute_path) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string uri = "file://";
  for (const char c : absolute_path.native()) {
    const auto byte = static_cast<unsigned char>(c);
    const bool plain = (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') ||
                       (byte >= '0' && byte <= '9') || byte == '-' || byte == '.' || byte == '_' ||
                       byte == '~' || byte == '/';
    if (plain) {
      uri += c;
    } else {
      uri += '%';
      // High half first: a space, 0x20, becomes %20. The unsigned byte keeps the index within 0 to
      // 15.
      uri += kHex[byte >> 4];
      uri += kHex[byte & 0x0F];
    }
  }
  return uri;
}

}  // namespace orvanta::linux_backend
