#pragma once
// file:// URIs for the file manager's D-Bus interface.

#include <filesystem>
#include <string>

namespace orvanta::linux_backend {

// "file://" + the absolute path with every byte other than letters, digits, "-._~" and "/"
// percent-encoded. The result holds no quote, backslash, comma or space, so it can stand inside
// any quoted argument syntax as it is.
std::string file_uri(const std::filesystem::path& absolute_path);

}  // namespace orvanta::linux_backend
