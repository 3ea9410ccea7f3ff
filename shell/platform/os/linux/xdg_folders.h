#pragma once
// Where the base folders are on Linux: the XDG base and user directories.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "context/folder_kind.h"

namespace orvanta::linux_backend {

// Reads the environment and ~/.config/user-dirs.dirs through the given lookups so tests can supply
// their own; XdgFolders::from_process() uses the real ones.
class XdgFolders final : public BaseFolderSource {
 public:
  using EnvLookup = std::function<std::optional<std::string>(const char*)>;

  XdgFolders(EnvLookup env, std::optional<std::filesystem::path> executable_dir);
  static XdgFolders from_process();

  std::optional<std::filesystem::path> locate(BaseFolder folder) const override;

 private:
  std::optional<std::filesystem::path> home() const;
  std::optional<std::filesystem::path> xdg_base(const char* variable, const char* fallback) const;
  std::optional<std::filesystem::path> user_dir(const char* key, const char* fallback) const;

  EnvLookup env_;
  std::optional<std::filesystem::path> executable_dir_;
};

}  // namespace orvanta::linux_backend
