/*
 * Translates installer kinds to names and three-letter codes to kinds, through two separate
 * constant tables.
 */
#include "context/installer_kind.h"

#include <array>
#include <utility>

namespace orvanta {

std::string_view installer_kind_name(InstallerKind kind) {
  static constexpr std::array<std::string_view, 7> kNames = {"deb", "rpm",  "appimage", "msi",
                                                             "nsis", "app", "dmg"};
  // The enum's value is the index, so the names must keep its order: Msi is 3 and reads "msi".
  return kNames[static_cast<std::size_t>(kind)];
}

std::optional<InstallerKind> installer_kind_from_code(std::string_view code) {
  static constexpr std::array<std::pair<std::string_view, InstallerKind>, 5> kCodes = {{
      {"DEB", InstallerKind::Deb},
      {"RPM", InstallerKind::Rpm},
      {"APP", InstallerKind::AppImage},
      {"MSI", InstallerKind::Msi},
      {"NSS", InstallerKind::Nsis},
  }};
  if (code.size() != 3) return std::nullopt;
  for (const auto& [known, kind] : kCodes) {
    // "APP" gives AppImage, not App, although App's own name is "app".
    if (code == known) return kind;
  }
  return std::nullopt;
}

}  // namespace orvanta
