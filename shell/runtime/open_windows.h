#pragma once
// The labels of the windows that are open, in the order they were created. Loop thread only: the
// platform reports creation and destruction there, and the groups read it there.

#include <string>
#include <vector>

namespace orvanta {

class OpenWindows {
 public:
  void add(std::string label) { labels_.push_back(std::move(label)); }
  // Removes one window of the label; another of the same label may remain.
  void remove(const std::string& label);
  bool contains(const std::string& label) const;
  bool empty() const { return labels_.empty(); }
  const std::vector<std::string>& labels() const { return labels_; }

 private:
  std::vector<std::string> labels_;
};

}  // namespace orvanta
