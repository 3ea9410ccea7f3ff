#pragma once
// Where the base folders are on Windows: the shell's known folders, the executable's folder and the
// system's temporary folder.

#include "context/folder_kind.h"

namespace orvanta::windows_backend {

class KnownFolders final : public BaseFolderSource {
 public:
  std::optional<std::filesystem::path> locate(BaseFolder folder) const override;
};

// The folder the web view keeps its profile in: WEBVIEW2_USER_DATA_FOLDER when it is set, as the
// WebView2 loader itself honours it, else the program's own choice (which may be none).
std::optional<std::filesystem::path> effective_user_data_folder(
    std::optional<std::filesystem::path> program_choice);

}  // namespace orvanta::windows_backend
