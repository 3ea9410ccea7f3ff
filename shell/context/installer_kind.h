#pragma once
// The kind of installer the program was packaged by, as the packaging step records it in the
// executable (see installer_kind_marker.cpp and scripts/set-installer-kind.py).

#include <optional>
#include <string_view>

namespace orvanta {

// In the order of the names below; the marker never yields the last two.
enum class InstallerKind { Deb, Rpm, AppImage, Msi, Nsis, App, Dmg };

std::string_view installer_kind_name(InstallerKind kind);

// Exact and case-sensitive: "DEB", "RPM", "APP", "MSI", "NSS"; anything else names no kind.
std::optional<InstallerKind> installer_kind_from_code(std::string_view code);

// The code in this executable's marker.
std::string_view installer_kind_code();

inline std::optional<InstallerKind> packaged_installer_kind() {
  return installer_kind_from_code(installer_kind_code());
}

}  // namespace orvanta
