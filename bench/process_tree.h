#pragma once
// A process and all its descendants, and their memory: the sum of each one's proportional set size
// (PSS), which counts the pages they share once over the whole tree.

#include <signal.h>
#include <sys/types.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "program_run.h"

namespace orvanta::bench {

inline std::vector<pid_t> process_tree(pid_t root) {
  std::vector<pid_t> tree = {root};
  for (std::size_t next = 0; next < tree.size(); ++next) {
    for (const pid_t child : orvanta::e2e::children_of(tree[next])) tree.push_back(child);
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

// Waits until every process of the tree has ended, so that the next round does not meet the last
// one's engine processes winding down; whether they all did in time.
inline bool until_tree_gone(const std::vector<pid_t>& tree, std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  for (;;) {
    bool left = false;
    for (const pid_t pid : tree) {
      std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
      std::string line;
      // An ended child not yet reaped by its new parent is a zombie (state Z): it holds nothing.
      if (std::getline(stat, line) && line.find(") Z ") == std::string::npos) left = true;
    }
    if (!left) return true;
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

}  // namespace orvanta::bench
