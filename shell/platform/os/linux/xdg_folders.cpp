#include "platform/os/linux/xdg_folders.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>

namespace orvanta::linux_backend {
namespace {

// Expands "$HOME/..." and plain absolute paths as user-dirs.dirs writes them.
std::optional<std::filesystem::path> expand_user_dir(std::string value,
                                                     const std::filesystem::path& home) {
  if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
    value = value.substr(1, value.size() - 2);
  }
  if (value.rfind("$HOME", 0) == 0) return home / value.substr(value.size() > 5 ? 6 : 5);
  if (!value.empty() && value.front() == '/') return std::filesystem::path(value);
  return std::nullopt;
}

}  // namespace

// Linux homes for each base folder, kept in this one place:
//   LocalAppData    $XDG_DATA_HOME   (~/.local/share)   the web view profile lives here
//   RoamingAppData  $XDG_CONFIG_HOME (~/.config)
//   Audio, Documents, Downloads, Pictures, Public, Videos, Desktop, Templates
//                   the XDG user directories (XDG_MUSIC_DIR, ...) from user-dirs.dirs, else
//                   ~/Music, ~/Documents, ~/Downloads, ~/Pictures, ~/Public, ~/Videos, ~/Desktop,
//                   ~/Templates
//   Home            $HOME
//   Temp            $TMPDIR, else /tmp
//   Executable      the folder that holds the running executable
XdgFolders::XdgFolders(EnvLookup env, std::optional<std::filesystem::path> executable_dir)
    : env_(std::move(env)), executable_dir_(std::move(executable_dir)) {}

XdgFolders XdgFolders::from_process() {
  std::optional<std::filesystem::path> executable_dir;
  std::error_code error;
  const auto self = std::filesystem::read_symlink("/proc/self/exe", error);
  if (!error) executable_dir = self.parent_path();
  return XdgFolders(
      [](const char* name) -> std::optional<std::string> {
        const char* value = std::getenv(name);
        if (!value) return std::nullopt;
        return std::string(value);
      },
      executable_dir);
}

std::optional<std::filesystem::path> XdgFolders::home() const {
  auto value = env_("HOME");
  if (!value || value->empty() || value->front() != '/') return std::nullopt;
  return std::filesystem::path(*value);
}

std::optional<std::filesystem::path> XdgFolders::xdg_base(const char* variable,
                                                          const char* fallback) const {
  // Relative values are invalid by the XDG rules and are ignored.
  if (auto value = env_(variable); value && !value->empty() && value->front() == '/') {
    return std::filesystem::path(*value);
  }
  auto home_dir = home();
  if (!home_dir) return std::nullopt;
  return *home_dir / fallback;
}

std::optional<std::filesystem::path> XdgFolders::user_dir(const char* key,
                                                          const char* fallback) const {
  auto home_dir = home();
  if (!home_dir) return std::nullopt;
  if (auto config = xdg_base("XDG_CONFIG_HOME", ".config")) {
    std::ifstream file(*config / "user-dirs.dirs");
    std::string line;
    const std::string prefix = std::string(key) + "=";
    while (std::getline(file, line)) {
      if (line.rfind(prefix, 0) == 0) {
        if (auto path = expand_user_dir(line.substr(prefix.size()), *home_dir)) return path;
      }
    }
  }
  return *home_dir / fallback;
}

std::optional<std::filesystem::path> XdgFolders::locate(BaseFolder folder) const {
  switch (folder) {
    case BaseFolder::LocalAppData: return xdg_base("XDG_DATA_HOME", ".local/share");
    case BaseFolder::RoamingAppData: return xdg_base("XDG_CONFIG_HOME", ".config");
    case BaseFolder::Audio: return user_dir("XDG_MUSIC_DIR", "Music");
    case BaseFolder::Documents: return user_dir("XDG_DOCUMENTS_DIR", "Documents");
    case BaseFolder::Downloads: return user_dir("XDG_DOWNLOAD_DIR", "Downloads");
    case BaseFolder::Pictures: return user_dir("XDG_PICTURES_DIR", "Pictures");
    case BaseFolder::Public: return user_dir("XDG_PUBLICSHARE_DIR", "Public");
    case BaseFolder::Videos: return user_dir("XDG_VIDEOS_DIR", "Videos");
    case BaseFolder::Desktop: return user_dir("XDG_DESKTOP_DIR", "Desktop");
    case BaseFolder::Templates: return user_dir("XDG_TEMPLATES_DIR", "Templates");
    case BaseFolder::Home: return home();
    case BaseFolder::Temp: {
      auto value = env_("TMPDIR");
      if (value && !value->empty() && value->front() == '/') return std::filesystem::path(*value);
      return std::filesystem::path("/tmp");
    }
    case BaseFolder::Executable: return executable_dir_;
  }
  return std::nullopt;
}

}  // namespace orvanta::linux_backend
