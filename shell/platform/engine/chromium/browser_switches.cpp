/*
 * Folds repeated feature switches into one of each kind. The first of a kind leaves an empty
 * placeholder in the output, later ones only add their names, and the placeholders are filled once
 * the lists are complete.
 */
#include "platform/engine/chromium/browser_switches.h"

#include <algorithm>
#include <array>
#include <optional>
#include <sstream>

namespace orvanta::linux_backend {
namespace {

struct FeatureSwitch {
  std::string prefix;
  // An index rather than a pointer, since the output may reallocate as it grows.
  std::optional<std::size_t> position;  // where the merged switch goes
  std::vector<std::string> features;
};

void add_features(FeatureSwitch& merged, const std::string& list) {
  std::istringstream stream(list);
  std::string feature;
  while (std::getline(stream, feature, ',')) {
    if (!feature.empty() && std::find(merged.features.begin(), merged.features.end(), feature) == merged.features.end()) {
      merged.features.push_back(feature);
    }
  }
}

}  // namespace

std::vector<std::string> merge_feature_switches(const std::vector<std::string>& arguments) {
  std::array<FeatureSwitch, 2> switches = {FeatureSwitch{"--disable-features=", {}, {}},
                                           FeatureSwitch{"--enable-features=", {}, {}}};
  std::vector<std::string> out;
  for (const auto& argument : arguments) {
    const auto kind = std::find_if(switches.begin(), switches.end(), [&](const FeatureSwitch& candidate) {
      return argument.rfind(candidate.prefix, 0) == 0;
    });
    if (kind == switches.end()) {
      out.push_back(argument);
      continue;
    }
    // "--disable-features=A,B", "--app=x", "--disable-features=B,C" puts the placeholder at 0 and
    // ends as "--disable-features=A,B,C", "--app=x".
    if (!kind->position) {
      kind->position = out.size();
      out.emplace_back();
    }
    add_features(*kind, argument.substr(kind->prefix.size()));
  }
  for (const auto& merged : switches) {
    if (!merged.position) continue;
    std::string joined;
    for (const auto& feature : merged.features) joined += (joined.empty() ? "" : ",") + feature;
    out[*merged.position] = merged.prefix + joined;
  }
  return out;
}

}  // namespace orvanta::linux_backend
