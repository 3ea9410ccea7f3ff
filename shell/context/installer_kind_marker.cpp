// The installer-kind marker. The packaging step rewrites it in a built executable, so both parts
// sit in sections of their own that it can find by name:
//   .orvmark  16 bytes: the address of the code text (8 bytes) and its length (8 bytes)
//   .orvkind  the code text's room, 16 bytes
// Both are writable data, and every read goes through a volatile access, so the compiler never
// folds the values it was built with into the code that reads them.
// Section names stay within the 8 characters a PE section name allows.

#include <cstdint>
#include <string_view>

#include "context/installer_kind.h"

namespace orvanta {
namespace {

struct InstallerKindMarker {
  const char* code;
  std::uint64_t length;
};
static_assert(sizeof(InstallerKindMarker) == 16);

__attribute__((section(".orvkind"), used)) char installer_kind_text[16] = "NSS";
__attribute__((section(".orvmark"), used)) InstallerKindMarker installer_kind_marker = {
    installer_kind_text, 3};

}  // namespace

std::string_view installer_kind_code() {
  const volatile InstallerKindMarker& marker = installer_kind_marker;
  const char* code = marker.code;
  const std::uint64_t length = marker.length;
  // A length the room cannot hold is no code at all.
  if (code == nullptr || length > sizeof installer_kind_text) return {};
  return std::string_view(code, static_cast<std::size_t>(length));
}

}  // namespace orvanta
