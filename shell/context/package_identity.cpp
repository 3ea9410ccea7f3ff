/*
 * Parses the version first and builds the identity only if that succeeds; the product name is
 * taken as given, even when empty.
 */
#include "context/package_identity.h"

namespace orvanta {

Result<PackageIdentity> make_package_identity(const std::string& product_name,
                                              const std::string& version_text) {
  auto version = parse_semantic_version(version_text);
  if (!version) return make_error(version.error());
  return PackageIdentity{product_name, std::move(version).value(), kPackageAuthors,
                         kPackageDescription, kPackageName};
}

}  // namespace orvanta
