#pragma once
// The committed icon files, read for the tests.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace orvanta::testing {

inline std::vector<std::uint8_t> read_bytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline std::vector<std::uint8_t> icon_file(const std::string& name) {
  return read_bytes(std::filesystem::path(ORVANTA_SOURCE_DIR) / "shell" / "icons" / name);
}

}  // namespace orvanta::testing
