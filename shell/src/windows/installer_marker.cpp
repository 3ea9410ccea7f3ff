// The installer-kind marker: a 16-byte section of its own holding the address and the length of a
// code that the packaging step sets. This program ships from an NSIS installer.

#include <cstddef>

namespace {

struct InstallerMarker {
  const char* code;
  std::size_t length;
};

}  // namespace

// Nothing in the program refers to the marker yet, so `used` keeps it through the link.
__attribute__((section(".orvmark"), used)) InstallerMarker orvanta_installer_marker = {"NSS", 3};
