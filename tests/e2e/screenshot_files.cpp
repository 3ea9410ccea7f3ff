/*
 * Numbers screenshot files per label and writes a file by way of a temporary one.
 */
#include "screenshot_files.h"

#include <system_error>

namespace orvanta::e2e {

std::optional<std::filesystem::path> ScreenshotFiles::next(const std::string& label) {
  if (!folder_) return std::nullopt;
  return *folder_ / (label + "-" + std::to_string(++loads_[label]) + ".png");
}

void write_whole(const std::filesystem::path& file,
                 const std::function<bool(const std::filesystem::path& part)>& write) {
  auto part = file;
  part += ".part";
  if (!write(part)) return;
  std::error_code ignored;
  // Both names share a folder, so the rename puts the file in place in one step.
  std::filesystem::rename(part, file, ignored);
}

}  // namespace orvanta::e2e
