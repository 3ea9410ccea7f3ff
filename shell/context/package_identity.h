/*
 * Describes the program's identity: the product name and version come from the caller, while the
 * other fields are filled from the constants here.
 */
#pragma once

#include <string>

#include "support/result.h"
#include "support/semver.h"

namespace orvanta {

struct PackageIdentity {
  std::string name;
  SemanticVersion version;
  std::string authors;
  std::string description;
  // Comes from kPackageName and does not follow `name`, which holds the configured product name.
  std::string package_name;
};

inline constexpr const char* kPackageAuthors = "you";
inline constexpr const char* kPackageDescription =
    "Desktop shell that runs the Orvanta web application in its own window";
inline constexpr const char* kPackageName = "vorix-shell";

// Parses the version text; the shipped text always parses.
Result<PackageIdentity> make_package_identity(const std::string& product_name,
                                              const std::string& version_text);

}  // namespace orvanta
