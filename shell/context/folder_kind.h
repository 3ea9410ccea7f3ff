#pragma once
// Folder kinds, numbered as pages name them. Resolution only computes a path; it creates nothing.

#include <filesystem>
#include <optional>
#include <string>

#include "support/result.h"

namespace orvanta {

// The base folders the operating system knows; the platform says where each one is.
enum class BaseFolder {
  Audio,
  LocalAppData,
  RoamingAppData,
  Documents,
  Downloads,
  Pictures,
  Public,
  Videos,
  Executable,
  Temp,
  Desktop,
  Home,
  Templates,
};

class BaseFolderSource {
 public:
  virtual ~BaseFolderSource() = default;
  virtual std::optional<std::filesystem::path> locate(BaseFolder folder) const = 0;
};

inline constexpr int kFirstFolderKind = 1;
inline constexpr int kLastFolderKind = 23;
inline constexpr int kLocalDataFolderKind = 5;
inline constexpr const char* kUnknownPath = "unknown path";

// The page-side name of a kind ("audioDir", ...), or nothing outside 1-23.
std::optional<std::string> folder_kind_name(int kind);

// Fails with "unknown path" for kinds without a folder and for bases the system cannot give.
Result<std::filesystem::path> resolve_folder(int kind, const BaseFolderSource& source,
                                             const std::string& identifier);

// The web view's data folder: the local application-data folder joined with the identifier, or
// nothing, in which case the engine's own default applies.
std::optional<std::filesystem::path> webview_data_folder(const BaseFolderSource& source,
                                                         const std::string& identifier);

}  // namespace orvanta
