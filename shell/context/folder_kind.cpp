/*
 * Maps the folder numbers that pages use to names and paths through one constant table. Naming and
 * resolving share the same range check. Resolving then asks the caller's source for the base
 * folder and extends it as the table row says, and the web view's data folder builds on that for
 * one fixed kind.
 */
#include "context/folder_kind.h"

#include <array>

namespace orvanta {
namespace {

struct KindRow {
  const char* name;
  std::optional<BaseFolder> base;  // none: the kind has no folder
  // The identifier goes in before the suffix, so kind 17 gives the local application-data folder,
  // the identifier, then "logs".
  bool append_identifier;
  const char* suffix;  // appended after the identifier, or nullptr
};

// Indexed by kind - 1.
constexpr std::array<KindRow, 23> kKinds = {{
    {"audioDir", BaseFolder::Audio, false, nullptr},
    {"cacheDir", BaseFolder::LocalAppData, false, nullptr},
    {"configDir", BaseFolder::RoamingAppData, false, nullptr},
    {"dataDir", BaseFolder::RoamingAppData, false, nullptr},
    {"localDataDir", BaseFolder::LocalAppData, false, nullptr},
    {"documentDir", BaseFolder::Documents, false, nullptr},
    {"downloadDir", BaseFolder::Downloads, false, nullptr},
    {"pictureDir", BaseFolder::Pictures, false, nullptr},
    {"publicDir", BaseFolder::Public, false, nullptr},
    {"videoDir", BaseFolder::Videos, false, nullptr},
    {"resourceDir", BaseFolder::Executable, false, nullptr},
    {"tempDir", BaseFolder::Temp, false, nullptr},
    {"appConfigDir", BaseFolder::RoamingAppData, true, nullptr},
    {"appDataDir", BaseFolder::RoamingAppData, true, nullptr},
    {"appLocalDataDir", BaseFolder::LocalAppData, true, nullptr},
    {"appCacheDir", BaseFolder::LocalAppData, true, nullptr},
    {"appLogDir", BaseFolder::LocalAppData, true, "logs"},
    {"desktopDir", BaseFolder::Desktop, false, nullptr},
    {"executableDir", std::nullopt, false, nullptr},
    {"fontDir", std::nullopt, false, nullptr},
    {"homeDir", BaseFolder::Home, false, nullptr},
    {"runtimeDir", std::nullopt, false, nullptr},
    {"templateDir", BaseFolder::Templates, false, nullptr},
}};

// Kinds count from 1 and the array from 0, so kind 5 reads index 4, "localDataDir". A kind out of
// range gives a null pointer, which callers must test.
const KindRow* row_of(int kind) {
  if (kind < kFirstFolderKind || kind > kLastFolderKind) return nullptr;
  return &kKinds[static_cast<std::size_t>(kind - 1)];
}

}  // namespace

std::optional<std::string> folder_kind_name(int kind) {
  const KindRow* row = row_of(kind);
  if (!row) return std::nullopt;
  return row->name;
}

Result<std::filesystem::path> resolve_folder(int kind, const BaseFolderSource& source,
                                             const std::string& identifier) {
  const KindRow* row = row_of(kind);
  // Kinds 19, 20 and 22 stop here, although folder_kind_name still names them.
  if (!row || !row->base) return make_error(kUnknownPath);
  auto path = source.locate(*row->base);
  // An empty base counts as a failure, since joining the identifier to it would give a relative
  // path.
  if (!path || path->empty()) return make_error(kUnknownPath);
  // Joining an absolute path would replace the base, so the identifier must be relative.
  if (row->append_identifier) *path /= identifier;
  if (row->suffix) *path /= row->suffix;
  return *path;
}

std::optional<std::filesystem::path> webview_data_folder(const BaseFolderSource& source,
                                                         const std::string& identifier) {
  auto local = resolve_folder(kLocalDataFolderKind, source, identifier);
  if (!local) return std::nullopt;
  // Kind 5 does not append the identifier itself, so it is added once here, giving the same path
  // as kind 15.
  return local.value() / identifier;
}

}  // namespace orvanta
