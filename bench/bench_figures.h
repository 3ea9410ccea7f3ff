#pragma once
// What the end-to-end benches share: the median of their rounds, a fresh profile folder and the
// bytes of a file they serve.

#include <stdlib.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace orvanta::bench {

inline double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const auto n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// A new folder under /tmp whose name carries the tag, for one browser's profile.
inline std::string fresh_folder(const char* tag) {
  char pattern[64];
  std::snprintf(pattern, sizeof pattern, "/tmp/orvanta-bench-%s-XXXXXX", tag);
  return ::mkdtemp(pattern);
}

inline std::string file_bytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace orvanta::bench
