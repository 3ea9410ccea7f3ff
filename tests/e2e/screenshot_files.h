#pragma once
// Where the test program puts the PNG of a window's page after each of its loads: "<label>-<n>.png"
// in the folder the run asked for, numbered per window from 1.

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>

namespace orvanta::e2e {

class ScreenshotFiles {
 public:
  explicit ScreenshotFiles(std::optional<std::filesystem::path> folder) : folder_(std::move(folder)) {}

  // The file for the window's next load; nothing when the run asked for no screenshots.
  std::optional<std::filesystem::path> next(const std::string& label);

 private:
  std::optional<std::filesystem::path> folder_;
  std::map<std::string, unsigned> loads_;
};

// Writes the file whole under a temporary name, then gives it its own, so a reader never sees half
// a file; write says whether it wrote the temporary file it is given.
void write_whole(const std::filesystem::path& file,
                 const std::function<bool(const std::filesystem::path& part)>& write);

}  // namespace orvanta::e2e
