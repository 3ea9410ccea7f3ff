#pragma once
// Chromium keeps only the last of repeated feature switches, so the engine's own features and those
// a window definition names are folded into one switch of each kind.

#include <string>
#include <vector>

namespace orvanta::linux_backend {

// Joins every "--disable-features=" and every "--enable-features=" into one of each, at the place
// of the first, keeping each feature once and in order of appearance.
std::vector<std::string> merge_feature_switches(const std::vector<std::string>& arguments);

}  // namespace orvanta::linux_backend
