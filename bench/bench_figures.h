#pragma once
// What the end-to-end benches share: the median of their rounds and a fresh profile folder.

#include <stdlib.h>

#include <algorithm>
#include <cstdio>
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

}  // namespace orvanta::bench
