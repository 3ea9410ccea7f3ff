#pragma once
// A process and all its descendants, read from /proc, and their memory: the sum of each one's
// proportional set size (PSS), which counts pages shared between them once over the whole tree.

#include <sys/types.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace orvanta::bench {

inline std::vector<pid_t> process_tree(pid_t root) {
  std::multimap<pid_t, pid_t> children;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator("/proc", error)) {
    const std::string name = entry.path().filename();
    if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos) continue;
    std::ifstream stat(entry.path() / "stat");
    std::string line;
    if (!std::getline(stat, line)) continue;
    // The command name in parentheses may hold spaces: the parent's id follows the last ')'.
    const auto close = line.rfind(')');
    if (close == std::string::npos || close + 4 >= line.size()) continue;
    const pid_t parent = std::atoi(line.c_str() + close + 4);
    children.emplace(parent, std::stoi(name));
  }
  std::vector<pid_t> tree = {root};
  for (std::size_t next = 0; next < tree.size(); ++next) {
    const auto [first, last] = children.equal_range(tree[next]);
    for (auto child = first; child != last; ++child) tree.push_back(child->second);
  }
  return tree;
}

// KiB; a process gone meanwhile counts nothing.
inline long pss_kib(pid_t pid) {
  std::ifstream rollup("/proc/" + std::to_string(pid) + "/smaps_rollup");
  std::string line;
  while (std::getline(rollup, line)) {
    if (line.rfind("Pss:", 0) == 0) return std::stol(line.substr(4));
  }
  return 0;
}

inline long tree_pss_kib(const std::vector<pid_t>& tree) {
  long sum = 0;
  for (const pid_t pid : tree) sum += pss_kib(pid);
  return sum;
}

}  // namespace orvanta::bench
